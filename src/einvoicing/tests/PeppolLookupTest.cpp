// The PEPPOL Directory: the connector's requests and answer model against a scripted
// directory, and the participant lookup against the stand-in's directory on the demo
// dossier, driven as a user would.
#include "EInvoicingFixture.h"

#include "DOS1012.h"
#include "EInvoicingServices.h"
#include "EInvoicingWindows.h"
#include "PeppolDirectory.h"
#include "Presenter.h"
#include "QV5.PeppolDirectory.h"
#include "SessionSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <httplib.h>

#include <mutex>
#include <thread>

using ksb::ui::Presenter;

namespace {

// A directory that answers every search with the body set, and records the request.
class ScriptedDirectory {
public:
    // The handler is registered before the server thread starts, and the address goes into the
    // session settings last, once the loop is accepting. A test only has to declare a
    // ScriptedDirectory to have later searches arrive here.
    ScriptedDirectory()
    {
        m_http.Get(R"(/search/1\.0/json)", [this](const httplib::Request &req, httplib::Response &res) {
            // The handler runs on the server's own threads while the test sets answers and reads
            // the request, so every access to the recorded and scripted values takes this lock.
            std::lock_guard lock(m_lock);
            // The target is kept as it was sent, with its percent-escapes, so that the encoding
            // can be checked. The q value is kept decoded, to check that the text survives the
            // trip; it is empty for a search on another field.
            m_target = QString::fromStdString(req.target);
            m_query = QString::fromStdString(req.get_param_value("q"));
            res.status = m_status;
            res.set_content(m_body.toStdString(), "application/json");
        });
        // Binding takes a free port and already returns its number, so the address is known before
        // the thread begins to listen.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // Without this wait a very short test could reach the destructor before the loop runs. The
        // stop() there might then find nothing to stop, and the join would wait for a loop that
        // goes on listening.
        while (!m_http.is_running())
            std::this_thread::yield();
        ksb::session::sessionSettings().peppolDirectoryUrl = QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
    }
    ~ScriptedDirectory()
    {
        // stop() makes listen_after_bind() return, which lets the join finish. Both must happen
        // before the members go, since the handler uses the lock and the strings through this.
        m_http.stop();
        m_thread.join();
    }
    // Holds for every request from now on until the next call; body and status change under one
    // lock, so a request can't see one without the other.
    void answer(const QString &body, int status = 200)
    {
        std::lock_guard lock(m_lock);
        m_body = body;
        m_status = status;
    }
    QString target()
    {
        std::lock_guard lock(m_lock);
        return m_target;
    }
    QString query()
    {
        std::lock_guard lock(m_lock);
        return m_query;
    }

private:
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_lock;
    // Until a test scripts something, a search gets a well-formed answer without matches, which is
    // enough for the tests that look only at the request.
    QString m_body = QStringLiteral("{\"matches\":[]}"), m_target, m_query;
    int m_status = 200;
};

// Searches through the q parameter. Pass a connector in used to read its status and error fields
// afterwards; otherwise a local one serves and is gone on return, while the response belongs to
// the caller. The default of -1 leaves a paging parameter out of the request.
std::unique_ptr<TQV5PDSSearchResponse> search(const QString &text, int page = -1, int count = -1,
    TQV5PEPPOLDirectoryConnector *used = nullptr)
{
    TQV5PEPPOLDirectoryConnector own(QStringLiteral("json"));
    TQV5PEPPOLDirectoryConnector &c = used ? *used : own;
    return c.DoSearch(QStringLiteral("q"), text, page, count);
}

} // namespace

TEST(PeppolDirectoryConnector, RequestsOneQueryValueAndOnlyTheGivenPaging)
{
    ScriptedDirectory directory;
    search(QStringLiteral("bakkerij"), 2, 50);
    EXPECT_EQ(directory.target(), QStringLiteral("/search/1.0/json?q=bakkerij&beautify=true&resultPageIndex=2&resultPageCount=50"));
    search(QStringLiteral("bakkerij"));
    EXPECT_EQ(directory.target(), QStringLiteral("/search/1.0/json?q=bakkerij&beautify=true"));
    // Page 0 is a real page and must be sent; only the count of -1 is dropped. A test for "greater
    // than zero" in the connector would fail here.
    search(QStringLiteral("x"), 0, -1);
    EXPECT_TRUE(directory.target().endsWith(QLatin1String("&resultPageIndex=0")));
    // Unescaped, the ampersand would end the value after "Jan " and the plus would be read as a
    // space. Getting the whole text back shows that both were encoded.
    search(QStringLiteral("Jan & Zonen + co"));
    EXPECT_EQ(directory.query(), QStringLiteral("Jan & Zonen + co"));

    TQV5PEPPOLDirectoryConnector c(QStringLiteral("json"));
    // A field that already holds its own equals sign and scheme gets the value joined on with a
    // colon instead of another equals sign, hence the double colon. The colon inside the value
    // itself is escaped: 0208:0477123402 becomes 0208%3A0477123402.
    c.DoSearch(QStringLiteral("participant=iso6523-actorid-upis:"), QStringLiteral("0208:0477123402"), -1, -1);
    EXPECT_TRUE(directory.target().startsWith(
        QLatin1String("/search/1.0/json?participant=iso6523-actorid-upis::0208%3A0477123402&beautify=true")))
        << directory.target().toStdString();
}

TEST(PeppolDirectoryConnector, AnswerModel)
{
    ScriptedDirectory directory;
    // One complete match followed by ones with gaps: a participant without a value, one without
    // document types, and an element that is a plain string. The entities of the first match have
    // gaps of their own, in the name list and the country.
    directory.answer(QStringLiteral(R"({"version":"1.0","total-result-count":3,"result-page-index":0,
        "result-page-count":50,"query-terms":"bak","creation-dt":"2026-01-02T10:00:00Z","matches":[
        {"participantID":{"scheme":"iso6523-actorid-upis","value":"0208:0477123402"},
         "docTypes":[{"scheme":"busdox-docid-qns","value":"Invoice"},{"scheme":"busdox-docid-qns","value":"CreditNote"}],
         "entities":[{"name":[{"name":"Bakkerij Wouters","language":"nl"}],"countryCode":"BE",
           "identifiers":[{"scheme":"a","value":"1"},{"scheme":"b","value":"2"},{"scheme":"c","value":"3"}]},
           {"name":[],"countryCode":"NL"},{"name":[{"name":"Zonder land"}]}]},
        {"participantID":{"scheme":"iso6523-actorid-upis"},"docTypes":[{"scheme":"s","value":"v"}]},
        {"participantID":{"scheme":"s","value":"0208:1"}},
        "no object"]})"));
    TQV5PEPPOLDirectoryConnector c(QStringLiteral("json"));
    auto r = search(QStringLiteral("bak"), 0, 50, &c);
    EXPECT_EQ(r->totalResultCount, 3);
    EXPECT_EQ(r->resultPageCount, 50);
    EXPECT_EQ(r->queryTerms, QStringLiteral("bak"));
    EXPECT_EQ(r->creationDt, QStringLiteral("2026-01-02T10:00:00Z"));
    // Four elements in the list, three matches: the plain string is passed over without ending the
    // reading.
    ASSERT_EQ(r->matches.size(), 3u);
    const TQV5PDSMatch &first = *r->matches[0];
    EXPECT_EQ(first.participantID.value, QStringLiteral("0208:0477123402"));
    EXPECT_EQ(first.docTypes.size(), 2u);
    ASSERT_EQ(first.entities.size(), 3u);
    // The model holds a single name per entity, although the answer carries a list of names with
    // their languages.
    EXPECT_EQ(first.entities[0]->name, QStringLiteral("Bakkerij Wouters"));
    ASSERT_EQ(first.entities[0]->identifiers.size(), 3u);
    EXPECT_EQ(first.entities[0]->identifiers[2].value, QStringLiteral("3"));
    EXPECT_EQ(first.entities[1]->countryCode, QStringLiteral("NL")); // empty name list
    EXPECT_EQ(first.entities[2]->name, QStringLiteral("Zonder land")); // read up to the missing country
    // A participant without its value stays, without document types and entities.
    EXPECT_TRUE(r->matches[1]->participantID.value.isEmpty());
    EXPECT_TRUE(r->matches[1]->docTypes.empty());
    EXPECT_TRUE(r->matches[2]->docTypes.empty());
    // Gaps inside a match don't count as a conversion error; compare the answer without a match
    // list below.
    EXPECT_TRUE(c.LastIntError.isEmpty());

    // No "matches": the counts are read, the list stays empty and the error is kept.
    directory.answer(QStringLiteral(R"({"total-result-count":7})"));
    r = search(QStringLiteral("bak"), -1, -1, &c);
    EXPECT_EQ(r->totalResultCount, 7);
    EXPECT_TRUE(r->matches.empty());
    EXPECT_EQ(c.LastExtError, QStringLiteral("FOUT : bij conversie JSON/Object TSearchResponse.ReadFromJSON"));
    EXPECT_FALSE(c.LastIntError.isEmpty());
}

// Four bad answers with one outcome: an empty response that can be read without a null check, the
// HTTP status kept, and no internal error. The 404 carries a readable count of 5 that must still
// come out as 0, so the body doesn't count unless the status is good. The last two arrive with
// status 200 but are no JSON at all, or JSON that is not an object.
TEST(PeppolDirectoryConnector, FailuresGiveAnEmptyResponse)
{
    ScriptedDirectory directory;
    for (const auto &[body, status] : { std::pair { QStringLiteral("{\"total-result-count\":5,\"matches\":[]}"), 404 },
             std::pair { QStringLiteral("oops"), 500 }, std::pair { QStringLiteral("geen json"), 200 },
             std::pair { QStringLiteral("[1,2]"), 200 } }) {
        SCOPED_TRACE(body.toStdString());
        directory.answer(body, status);
        // A new connector for each case, so that no status or error is left over from the one
        // before.
        TQV5PEPPOLDirectoryConnector c(QStringLiteral("json"));
        auto r = search(QStringLiteral("x"), -1, -1, &c);
        EXPECT_EQ(r->totalResultCount, 0);
        EXPECT_TRUE(r->matches.empty());
        EXPECT_EQ(c.LastStatusCode, status);
        EXPECT_TRUE(c.LastIntError.isEmpty());
    }
    // No directory at all: the error pair names the request.
    ksb::session::sessionSettings().peppolDirectoryUrl = QStringLiteral("http://127.0.0.1:1/");
    // The search uses its own connector, which is gone by the time the error is checked. The text
    // is therefore read through the free function, which outlives it.
    auto r = search(QStringLiteral("x"));
    EXPECT_TRUE(r->matches.empty());
    EXPECT_TRUE(PeppolDirectoryLastExtError().startsWith(QLatin1String("FOUT : bij PEPPOLDirectory Execute Request ")));
}

namespace {

class PeppolLookup : public EInvoicingFixture {
protected:
    void prepareServer() override
    {
        // The directory works on the same storage as the server, so the participants of the demo
        // dossier can be found in it next to its own.
        directory = std::make_unique<ksb::standin::PeppolDirectoryStandin>(server->storage());
        directory->start();
        ksb::session::sessionSettings().peppolDirectoryUrl = directory->baseUrl();
    }
    void TearDown() override
    {
        // The directory was given the server's storage, so it is taken down before the base class
        // clears up.
        directory.reset();
        EInvoicingFixture::TearDown();
    }
    // Callers read the rows and labels straight after this returns, so the click has to complete
    // the whole search, request included.
    void searchFor(TDOS1012Form &d, const QString &text)
    {
        d.EDzoek->setText(text);
        QTest::mouseClick(d.BTNzoek, Qt::LeftButton);
    }
    std::unique_ptr<ksb::standin::PeppolDirectoryStandin> directory;
};

} // namespace

TEST_F(PeppolLookup, FindsPagesAndChoosesAParticipant)
{
    TDOS1012Form d(nullptr);
    d.show();
    EXPECT_FALSE(d.BTNok->isEnabled());
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("1/1"));

    // The demo customer that receives invoices and credit notes, found by its name.
    const QString customer = column(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND "
                                                   "peppolid = '0208:0477123402'")).value(0);
    ASSERT_FALSE(customer.isEmpty());
    // Only the last word of the name, in lower case, so the search has to match part of a name
    // whatever its case.
    searchFor(d, customer.section(QLatin1Char(' '), -1).toLower());
    ASSERT_GE(d.CDSh.RecordCount(), 1);
    EXPECT_EQ(d.CDSh.FieldByName(QStringLiteral("name")).AsString(), customer + QStringLiteral(" (BE)"));
    // No row was clicked: the first result is selected by itself, which also fills the document
    // types and enables the OK button.
    EXPECT_EQ(d.SelPEPPOLid, QStringLiteral("0208:0477123402"));
    EXPECT_EQ(d.MEMOdoctypes->toPlainText().split(QLatin1Char('\n')).size(), 2) << "invoice and credit note";
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(d.BTNprior->isEnabled());
    EXPECT_FALSE(d.BTNnext->isEnabled());
    EXPECT_TRUE(d.BTNok->isEnabled());

    // A broad search: the directory's 120 participants and the demo dossier's own, on
    // three pages of 50.
    searchFor(d, QStringLiteral("BE"));
    EXPECT_EQ(d.LBLtrc->text(), QStringLiteral("121"));
    // 121 results at 50 a page make 50 + 50 + 21, so three pages. The label counts from 1, while
    // the request's page index starts at 0.
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("1/3"));
    EXPECT_EQ(d.CDSh.RecordCount(), 50);
    picture(&d, QStringLiteral("peppol-lookup"));
    QTest::mouseClick(d.BTNnext, Qt::LeftButton);
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("2/3"));
    EXPECT_TRUE(d.BTNprior->isEnabled());
    QTest::mouseClick(d.BTNnext, Qt::LeftButton);
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("3/3"));
    EXPECT_EQ(d.CDSh.RecordCount(), 21);
    EXPECT_FALSE(d.BTNnext->isEnabled());
    QTest::mouseClick(d.BTNprior, Qt::LeftButton);
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("2/3"));

    // A registered participant that no relation names: listed with an empty name.
    searchFor(d, QStringLiteral("0410987614"));
    ASSERT_EQ(d.CDSh.RecordCount(), 1);
    EXPECT_TRUE(d.CDSh.FieldByName(QStringLiteral("name")).AsString().isEmpty());

    // Nothing found.
    searchFor(d, QStringLiteral("zzzz"));
    EXPECT_EQ(d.LBLtrc->text(), QStringLiteral("0"));
    // No results still read as one page, not as 1/0, and the OK button goes off again although the
    // search before had a participant selected.
    EXPECT_EQ(d.LBLpage->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(d.BTNprior->isEnabled());
    EXPECT_FALSE(d.BTNnext->isEnabled());
    EXPECT_FALSE(d.BTNok->isEnabled());
}

TEST_F(PeppolLookup, TheRelationDialogsSlotAnswersTheChosenIdOrNothing)
{
    // Registering fills the slot that is fetched next; the slot is then called as a plain
    // function, with no knowledge of the window behind it.
    RegisterEInvoicingWindows(dm.get());
    const auto &lookup = ksb::session::einvoicingWindows().ZoekPeppolDirectory;
    ASSERT_TRUE(bool(lookup));
    // The answer is set up before the call because the lookup only returns once its dialog has
    // closed. The cast relies on the form name given here.
    Presenter::instance().answer(QStringLiteral("DOS1012Form"), [](QDialog &dialog) {
        auto &d = static_cast<TDOS1012Form &>(dialog);
        d.EDzoek->setText(QStringLiteral("0477123402"));
        // Return in the search field has to search and leave the dialog open, or there would be no
        // selection for the OK click.
        QTest::keyClick(d.EDzoek, Qt::Key_Return);
        QTest::mouseClick(d.BTNok, Qt::LeftButton);
    });
    EXPECT_EQ(lookup(nullptr), std::optional<QString>(QStringLiteral("0208:0477123402")));
    Presenter::instance().answer(QStringLiteral("DOS1012Form"), [](QDialog &dialog) {
        auto &d = static_cast<TDOS1012Form &>(dialog);
        d.EDzoek->setText(QStringLiteral("bakkerij"));
        QTest::mouseClick(d.BTNzoek, Qt::LeftButton);
        // The search has found rows by now, so this shows that a selection alone is not an answer:
        // leaving with Escape gives nothing.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(lookup(nullptr), std::nullopt);
}
