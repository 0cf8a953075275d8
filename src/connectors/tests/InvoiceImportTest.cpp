// The invoice import window against the demo stand-in, its Teamleader service and its
// Billit world, driven as a user would: the Teamleader login in a scripted browser, the
// listing of a period, an import into the scan journals; the Billit wizard's fetch, the
// relation actions of step 2 and the booking with its report.
#include "DemoDossierFixture.h"

#include "Answers.h"
#include "Billit.h"
#include "BillitLogin.h"
#include "ClientVar.h"
#include "ConnectorsWindows.h"
#include "DateTime.h"
#include "KSB0004.h"
#include "KSB0004b.h"
#include "Pickers.h"
#include "DesktopPrograms.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ConnectorsKit.h"
#include "Relations.h"
#include "Teamleader.h"
#include "TeamleaderSimpleAuthAPI.h"
#include "UserDataProtection.h"
#include "WindowRegistry.h"

#include "DOS500Objects.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <atomic>
#include <thread>

using ksb::ui::Presenter;

namespace {

// prepareServer writes this value into the dossier's apikey column, so it has to be in place
// before a window is opened and an upload is tried.
constexpr const char *kKey = "Sleutel-die-uploads-toelaat-0123456789ab";

// The user's browser: opens the authorization page, presses a button, follows the
// redirect and, as the redirect page's script does, comes back with the fragment as the
// query. Before that it sends two answers the dialog must ignore: the path in another
// letter case, and the right path with another state.
class RedirectProbingBrowser : public QObject {
    Q_OBJECT
public:
    // The worker thread uses this object's members, and destroying a std::thread that is still
    // joinable ends the program, so the destructor waits for the last login to finish.
    ~RedirectProbingBrowser() override
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Sent as the form field "decision". A test that wants a refusal sets it before the click that
    // starts the login, because open() copies it on entry.
    QString decision = QStringLiteral("Toestaan");
    // Written by the browser thread and read by the test, hence atomic. 0 means the probe was not
    // reached, -1 that no HTTP answer came back, and another value is the status received.
    std::atomic<int> otherCaseStatus { 0 }, otherStateStatus { 0 };

public slots:
    // Called in place of the desktop's browser through the URL handler that SetUp registers. The
    // HTTP calls block, so they run on a thread of their own while the caller goes on to pump the
    // events of the login dialog.
    void open(const QUrl &page)
    {
        // Assigning to a std::thread that is still joinable ends the program, so a second login
        // first waits for the thread of the previous one.
        if (m_thread.joinable())
            m_thread.join();
        // Copied here so that the thread does not read the QString while the test may be changing
        // it.
        const QString choice = decision;
        m_thread = std::thread([this, page, choice] {
            httplib::Client service(page.host().toStdString(), page.port());
            // Without a 200 the thread gives up and sends no redirect. The dialog then gets no
            // answer, and the loop in SetUp stops after its 20 seconds.
            const auto shown = service.Get(page.path().toStdString() + "?" + page.query(QUrl::FullyEncoded).toStdString());
            if (!shown || shown->status != 200)
                return;
            // The form repeats the query parameters of the authorization page, state included, and
            // adds the decision. The values are decoded first because httplib encodes form
            // parameters itself.
            httplib::Params form;
            for (const auto &[key, value] : QUrlQuery(page).queryItems(QUrl::FullyDecoded))
                form.emplace(key.toStdString(), value.toStdString());
            form.emplace("decision", choice.toStdString());
            const auto answer = service.Post(page.path().toStdString(), form);
            // Only a 302 carries the Location that leads back to the dialog. httplib does not
            // follow redirects unless told to, so the header can be read here.
            if (!answer || answer->status != 302)
                return;
            const QUrl back(QString::fromStdString(answer->get_header_value("Location")));
            httplib::Client callback(back.host().toStdString(), back.port());
            const std::string path = back.path().toStdString();
            callback.Get(path); // the redirect page itself
            // Teamleader answers in the fragment, Billit in the query.
            const QString answered = back.hasFragment() ? back.fragment(QUrl::FullyDecoded) : back.query(QUrl::FullyDecoded);
            const std::string query = QUrlQuery(answered).query(QUrl::FullyEncoded).toStdString();
            // With the fixture's redirect, /teamleader becomes /TEAMLEADER. The query stays the
            // genuine one, so the letter case of the path is the only reason left to turn the
            // request down.
            std::string upper = path;
            for (char &ch : upper)
                ch = char(std::toupper(static_cast<unsigned char>(ch)));
            const auto otherCase = callback.Get(upper + "?" + query);
            otherCaseStatus = otherCase ? otherCase->status : -1;
            // The counterpart of the first probe: path and other parameters are genuine and only
            // state is replaced. Both probes go before the genuine answer, since that one closes
            // the dialog.
            QUrlQuery forged(answered);
            forged.removeAllQueryItems(QStringLiteral("state"));
            forged.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
            const auto otherState = callback.Get(path + "?" + forged.query(QUrl::FullyEncoded).toStdString());
            otherStateStatus = otherState ? otherState->status : -1;
            callback.Get(path + "?" + query);
        });
    }

private:
    std::thread m_thread;
};

// The relations window's picker: hands back the relation the test chose.
class ChosenRelation : public ksb::session::RelationPicker {
public:
    ChosenRelation(QSqlDatabase db, QString klnr)
        : m_db(db)
        , m_klnr(std::move(klnr))
    {
    }
    // Ignores the search text and looks up the number given to the constructor in dossier 1,
    // within the relation kind the caller asks for. Returns 1 when that relation exists and 0 when
    // it does not, which also leaves GetCurrAdr() null.
    int ZoekAdres(const QString &kl, const QString &, int, int) override
    {
        m_adr = ksb::standin::readRelation(m_db, 1, kl, m_klnr);
        return m_adr ? 1 : 0;
    }
    int ZoekAdres2(const QString &kl, const QString &sel, int selop, int persoon) override { return ZoekAdres(kl, sel, selop, persoon); }
    // Shows nothing: it reports a choice as soon as a search has found the relation, so ZoekAdres
    // or ZoekAdres2 has to be called first.
    int ShowModal() override { return m_adr ? 1 : 0; }
    // The picker keeps ownership. The pointer holds until the next search or until the picker is
    // destroyed.
    TADR *GetCurrAdr() override { return m_adr.get(); }
    TADRKSB *GetCurrKSB() override { return nullptr; }
    TADRContact *GetCurrContact() override { return &m_contact; }
    QString CurrentRowValue(const QString &) const override { return {}; }

private:
    QSqlDatabase m_db;
    QString m_klnr;
    std::unique_ptr<TADR> m_adr;
    TADRContact m_contact;
};

// Port 0 lets the system choose. The probe's destructor closes the socket on return, which leaves
// the number free for the listener that waits for the login's redirect.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class InvoiceImport : public DemoDossierFixture {
protected:
    // googletest builds a new fixture per test, so each test gets its own redirect port. The
    // address goes into row 171 of the dossier's parameters as well as into the member.
    void prepareServer() override
    {
        redirect = QStringLiteral("http://127.0.0.1:%1/teamleader").arg(freePort());
        column(QStringLiteral("UPDATE dosapi SET apikey = ?, kind = 1 WHERE dossierid = 1"), { QLatin1String(kKey) });
        column(QStringLiteral("UPDATE ksbpm1 SET oms = ? WHERE dossierid = 1 AND nr = 171"), { redirect });
    }
    // Adds the journal tables to what the base class reads. They are held in dm, so a test that
    // changes dagboeken afterwards has to read them again, as the test without a scan journal
    // does.
    void readParameters() override
    {
        DemoDossierFixture::readParameters();
        ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    }
    void SetUp() override
    {
        DemoDossierFixture::SetUp();
        teamleader = std::make_unique<ksb::standin::TeamleaderStandin>(server->storage(), ksb::standin::TeamleaderOptions {});
        teamleader->start();
        auto &s = ksb::connectors::teamleaderSettings();
        // A copy taken before the first change. s is a reference to the shared settings, so every
        // assignment below is seen by the whole process until TearDown puts the copy back.
        saved = s;
        s.apiUrl = teamleader->baseUrl();
        s.authorizeUrl = teamleader->baseUrl() + QStringLiteral("/oauth2/authorize");
        s.uploadUrl.clear();
        RegisterConnectorsWindows(dm.get());
        // From here on QDesktopServices::openUrl hands http addresses to browser.open() instead of
        // starting a real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        ksb::ui::setDesktopProgramQuery([](const QString &) { return true; }); // a desktop with a browser
        // The login dialog runs until the browser's answer closes it.
        Presenter::instance().answerAlways(QStringLiteral("KSB0004bForm"), [](QDialog &d) {
            keepPicture(d, "teamleader-login");
            QElapsedTimer t;
            t.start();
            // The handler stands in for the dialog's own loop: it keeps events flowing until the
            // browser's answer hides the dialog. The limit of 20 seconds turns a login that gets
            // no answer into failed expectations instead of a test that hangs.
            while (d.isVisible() && t.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
        // The default reply for message boxes. A booking in the Billit wizard needs 6 instead, so
        // the tests that book put their own reply in its place.
        Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(1); });
    }
    void TearDown() override
    {
        window.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        ksb::ui::setDesktopProgramQuery(nullptr);
        ksb::session::unregisterOpener(QStringLiteral("TKSB0004Form"));
        // The factory set by the wizard test captures the fixture, so it must not outlive it.
        ksb::session::relationPickers().Create = nullptr;
        ksb::connectors::teamleaderSettings() = saved;
        teamleader.reset();
        DemoDossierFixture::TearDown();
    }

    // Creates the window through its registered opener, as the program does, and enters it with
    // the whole current year as period. The fixture owns the window: the pointer returned is valid
    // until the next open() or window.reset().
    TKSB0004Form *open(const char *kind = "V")
    {
        const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0004Form"));
        // EXPECT rather than ASSERT, because the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_NE(opener, nullptr);
        window.reset(qobject_cast<TKSB0004Form *>(opener->create(nullptr)));
        const int year = QDate::currentDate().year();
        EXPECT_TRUE(opener->entry(window.get(), QStringLiteral("StelIn"),
            { ksb::rtl::dateToDateTime(QDate(year, 1, 1)), ksb::rtl::dateToDateTime(QDate(year, 12, 31)), QLatin1String(kind) }));
        // The wizard test measures at this size whether the columns of step 2 fit without
        // scrolling, so a smaller window can make it fail.
        window->resize(1360, 760);
        window->show();
        return window.get();
    }
    // Saves a picture only when KSB_SCREENSHOT_DIR is set, so a normal run writes no files. It is
    // static because the login handler in SetUp calls it from a lambda without a capture.
    static void keepPicture(QWidget &w, const char *name)
    {
        const QString folder = qEnvironmentVariable("KSB_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // Delivers pending layout and paint requests first, so the picture shows the state the
        // test has just reached.
        QCoreApplication::sendPostedEvents();
        w.grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    // Compares the document number in column 1 and looks only at direct children. It gives nullptr
    // for an unknown number, and the tests use the result at once, so the number has to be in the
    // list.
    QTreeWidgetItem *child(QTreeWidgetItem *node, const QString &number)
    {
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(1) == number)
                return node->child(i);
        return nullptr;
    }
    // Tests compare this count before and after an import rather than with a fixed number, so
    // documents already in the demo dossier do not matter.
    int scanDocuments(const char *dagb)
    {
        return column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1 AND dagb = ?"), { QLatin1String(dagb) })
            .value(0)
            .toInt();
    }
    // Lists the documents of the window's period through a login.
    void list(TKSB0004Form &w)
    {
        // The login dialog is handled inside this click. The listing itself is done by a worker,
        // which is why the wait follows.
        QTest::mouseClick(w.BTNGetDocuments, Qt::LeftButton);
        // FNodeVF is null until a first listing has filled the tree, so testing it as well keeps
        // the wait from ending before there is a result. A failed ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(waitFor([&] { return !w.IsRunning() && w.FNodeVF; }, 20000)) << messages().join(QLatin1Char('|')).toStdString();
    }

    QString redirect;
    RedirectProbingBrowser browser;
    std::unique_ptr<ksb::standin::TeamleaderStandin> teamleader;
    ksb::connectors::TeamleaderSettings saved;
    std::unique_ptr<TKSB0004Form> window;
};

} // namespace

// One window goes through a listing and three imports in a row. The counts build on each other: 3
// documents after the first import, 4 after the one with a failing download and 5 after the window
// is destroyed, so the order of the blocks matters.
TEST_F(InvoiceImport, TeamleaderDocumentsOfAPeriodAreListedAndImportedIntoTheScanJournals)
{
    TKSB0004Form &w = *open();
    ASSERT_TRUE(w.TeamLeaderInstalled);
    EXPECT_TRUE(w.BTNteamleader->isVisible());
    EXPECT_FALSE(w.BTNcodabox->isVisible());
    QTest::mouseClick(w.BTNteamleader, Qt::LeftButton);
    EXPECT_EQ(w.PCmain->currentWidget(), w.TIteamleader);
    ASSERT_GE(w.CBdagbVF->count(), 1);

    const int year = QDate::currentDate().year();
    // StelIn has set the period to the whole year. The test narrows it to end today through the
    // calendar fields, as a user would.
    w.CALVan->SetDate(ksb::rtl::dateToDateTime(QDate(year, 1, 1)));
    w.CALTot->SetDate(ksb::rtl::dateToDateTime(QDate::currentDate()));
    list(w);
    EXPECT_EQ(browser.otherCaseStatus.load(), 404) << "the redirect path in another case is ignored";
    EXPECT_EQ(browser.otherStateStatus.load(), 400) << "an answer with another state is ignored";
    EXPECT_FALSE(w.FConnection.AccessToken.isEmpty());
    // 250 invoices: pages 1 to 4, the fourth empty; then the credit notes' two pages.
    EXPECT_EQ(teamleader->listRequests(), 4 + 2);
    EXPECT_EQ(w.FNodeVF->childCount(), 250);
    EXPECT_EQ(w.TL_Tree->topLevelItem(0)->text(0), QStringLiteral("Facturen"));
    EXPECT_EQ(w.TL_Tree->topLevelItem(1)->text(0), QStringLiteral("Creditnota's"));
    ASSERT_GE(w.FNodeCN->childCount(), 1);
    // The log puts the newest line on top, so this text means that the invoices were asked for
    // first and the credit notes second.
    EXPECT_TRUE(w.MemoTL->toPlainText().startsWith(QStringLiteral("Lijst ophalen van creditnota's\nLijst ophalen van facturen")));
    EXPECT_FALSE(w.BTNImporteren->isEnabled());
    keepPicture(w, "teamleader-list");

    // Two invoices and a credit note: the credit note goes first.
    const QString first = QStringLiteral("%1 / 1").arg(year), second = QStringLiteral("%1 / 2").arg(year);
    // The setCheckState call has the same effect as a click on the box: the import button follows
    // the check marks and is enabled from the first one on.
    child(w.FNodeVF, first)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(w.BTNImporteren->isEnabled());
    EXPECT_FALSE(w.CHBselectAll->isChecked());
    child(w.FNodeVF, second)->setCheckState(0, Qt::Checked);
    const QString credit = w.FNodeCN->child(0)->text(1);
    w.FNodeCN->child(0)->setCheckState(0, Qt::Checked);
    const int before = scanDocuments("VERK");
    // messages() hands over what has been collected and starts afresh. Emptying it here lets the
    // comparison after the import demand exactly one message.
    messages();
    QTest::mouseClick(w.BTNImporteren, Qt::LeftButton);
    EXPECT_FALSE(w.BTNGetDocuments->isEnabled()) << "one worker at a time";
    EXPECT_FALSE(w.TL_Tree->isEnabled());
    // Closing is tried while the worker is busy. It must have no effect, since the rest of the
    // test goes on using this window.
    w.reject();
    EXPECT_TRUE(w.isVisible()) << "the window stays while its worker runs";
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Importeren voltooid") }) << w.MemoTL->toPlainText().toStdString();
    const QStringList lines = w.MemoTL->toPlainText().split(QLatin1Char('\n'));
    // indexOf compares whole lines and gives -1 when the line is missing, so both positions are
    // asserted before they are compared. Because new lines go on top, the earlier upload has the
    // higher index.
    const int creditLine = int(lines.indexOf(QStringLiteral("Creditnota %1 is succesvol geïmporteerd").arg(credit)));
    const int invoiceLine = int(lines.indexOf(QStringLiteral("Factuur %1 is succesvol geïmporteerd").arg(first)));
    ASSERT_GE(creditLine, 0) << w.MemoTL->toPlainText().toStdString();
    ASSERT_GE(invoiceLine, 0);
    EXPECT_GT(creditLine, invoiceLine) << "newest line on top: the credit note was uploaded first";
    // Two invoices and one credit note make three. They share the journal VERK, so a single count
    // covers both kinds.
    EXPECT_EQ(scanDocuments("VERK"), before + 3);
    EXPECT_FALSE(w.BTNImporteren->isEnabled());
    // A successful import clears the check mark, which is also why the import button is disabled
    // again.
    EXPECT_EQ(child(w.FNodeVF, first)->checkState(0), Qt::Unchecked);
    keepPicture(w, "teamleader-imported");

    // A download answered 404 fails that document alone, with its line.
    child(w.FNodeVF, first)->setCheckState(0, Qt::Checked);
    // The item keeps the document's id in its user data. The visible number would not do for the
    // DELETE below, which selects by id.
    const QString gone = w.FNodeCN->child(0)->data(0, Qt::UserRole).toString();
    w.FNodeCN->child(0)->setCheckState(0, Qt::Checked);
    // The row is removed after the listing, so the tree still offers the document and only its
    // download fails.
    column(QStringLiteral("DELETE FROM teamleader_documents WHERE id = ?"), { gone });
    QTest::mouseClick(w.BTNImporteren, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Niet alle documenten werden succesvol verwerkt") });
    EXPECT_TRUE(w.MemoTL->toPlainText().contains(
        QStringLiteral("Downloaden van creditnota : %1 mislukt\n(Statuscode : 404) Er ging iets mis bij de downloadaanvraag van creditnota : %1").arg(credit)))
        << w.MemoTL->toPlainText().toStdString();
    EXPECT_TRUE(w.MemoTL->toPlainText().contains(QStringLiteral("Factuur %1 is succesvol geïmporteerd").arg(first)));
    // One more, not two: the credit note failed, while the first invoice was uploaded a second
    // time. An earlier import does not stop a document from being imported again.
    EXPECT_EQ(scanDocuments("VERK"), before + 4);

    // A window destroyed while its worker runs waits for it and gets no report.
    child(w.FNodeVF, second)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(w.BTNImporteren, Qt::LeftButton);
    ASSERT_TRUE(w.IsRunning());
    // w refers to the destroyed window after this line, so what follows may look only at the
    // database. The fifth document shows that the destructor let the upload finish.
    window.reset();
    EXPECT_EQ(scanDocuments("VERK"), before + 5);
}

// The three attempts use one window and end inside the click without starting a worker, so the
// messages can be read at once, without waitFor.
TEST_F(InvoiceImport, TeamleaderLoginRefusedOrMissingSettingsShowWhy)
{
    TKSB0004Form &w = *open();
    browser.decision = QStringLiteral("Weigeren");
    QTest::mouseClick(w.BTNGetDocuments, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("access_denied") });
    EXPECT_TRUE(w.BTNGetDocuments->isEnabled());
    EXPECT_EQ(w.FNodeVF, nullptr);

    // Changes only this window's copy of the address. The row in the database keeps the valid one.
    w.FConnection.RedirectURL.clear();
    QTest::mouseClick(w.BTNGetDocuments, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Redirect URL niet gevonden") });
    w.FConnection.RedirectURL = QStringLiteral("https://integratie.example/teamleader");
    QTest::mouseClick(w.BTNGetDocuments, Qt::LeftButton);
    // value(0) gives an empty string when no message came, so a missing message fails the
    // comparison and does not crash.
    EXPECT_TRUE(messages().value(0).startsWith(QLatin1String("De Redirect URL moet een adres op deze computer zijn")));
}

TEST_F(InvoiceImport, TheWindowFollowsTheUsersScaleAndKeepsAWidthOf1150)
{
    TKSB0004Form &plain = *open();
    // Taken as a value, because the window it comes from is destroyed on the next line.
    const qreal designed = plain.LBLbillittitle->font().pointSizeF();
    window.reset();
    // The scale has to be set before open(), and the first window has to be gone, so that a new
    // window is built with it.
    ClientVar::UserSchaal = 80;
    // UserSchaal is shared by the whole process. The guard puts 100 back on every way out of the
    // test, a failed assertion included.
    const auto restore = qScopeGuard([] { ClientVar::UserSchaal = 100; });
    TKSB0004Form &w = *open();
    w.resize(900, 600);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.width(), 1150) << "narrower than 1150 is raised to 1150";
    // A label designed at 10 points should come out at 8. The margin of half a point leaves room
    // for rounding.
    EXPECT_NEAR(w.LBLbillittitle->font().pointSizeF(), designed * 0.8, 0.5);
    window.reset();
}

TEST_F(InvoiceImport, ImportWithoutAScanJournalToBookInAsksForOneAndUploadsNothing)
{
    // No sales journal has a scan journal: both journal boxes stay empty.
    column(QStringLiteral("UPDATE dagboeken SET scandagb = '' WHERE dossierid = 1 AND soortdoc = 'V'"));
    // SetUp has already read the journals, so the change in the table reaches the window only
    // after this second read, which must come before open().
    ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    TKSB0004Form &w = *open();
    ASSERT_EQ(w.CBdagbVF->count(), 0);
    list(w);
    w.FNodeVF->child(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(w.BTNImporteren->isEnabled());
    // Counts over all journals and not just VERK, so an upload that ended up in some other journal
    // would be noticed too.
    const int before = column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1")).value(0).toInt();
    messages();
    QTest::mouseClick(w.BTNImporteren, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Kies eerst de dagboeken voor facturen en creditnota's") });
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1")).value(0).toInt(), before);
    EXPECT_EQ(w.FNodeVF->child(0)->checkState(0), Qt::Checked) << "the choice stays for when a journal is set";
}

// The Billit worker's failures reach the user as failures with their text: the server
// gone before the fetch, a refused booking and an answer that cannot be read.
TEST_F(InvoiceImport, TheBillitWorkerReportsAFailingServerAsAFailureWithItsText)
{
    TKSB0004Form &w = *open();
    // This first fetch must succeed: a booking can be tried only from step 2, and the orders it
    // brings have to survive both failures.
    QTest::mouseClick(w.BTNb1_ophalen, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    ASSERT_EQ(w.PCbillit->currentWidget(), w.TIstap2) << messages().join(QLatin1Char('|')).toStdString();
    // Replaces the reply 1 from SetUp. With 6 the question before the booking is answered so that
    // the wizard goes on and calls the server.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), [](QDialog &d) { d.done(6); });

    // Each row gives a booking handler and a piece of the text the user must see. The first
    // returns a proper failure with its own message, the second an array where the answer should
    // be a result the client can read.
    const struct {
        const char *what;
        ksb::standin::Handler booking;
        const char *shown;
    } faults[] = {
        { "refused",
            [](ksb::standin::Call &c) { c.setRecord(c.resultOrdinal(), *ksb::standin::failure(QStringLiteral("Het boekjaar is afgesloten"))); },
            "Het boekjaar is afgesloten" },
        { "unreadable", [](ksb::standin::Call &c) { c.setRaw(c.resultOrdinal(), "[1, 2]"); }, "could not be read" },
    };
    const int before = column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1")).value(0).toInt();
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.what);
        // Takes the place of the server's own booking for this method, and the second round
        // replaces the handler of the first. Nothing is booked by either, which the count after
        // the loop confirms.
        server->addHandler(QStringLiteral("B_BILLIT_BookDocuments"), fault.booking);
        messages();
        QTest::mouseClick(w.BTNb_importeren, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
        const QStringList shown = messages();
        // The question before the booking is the first message and the failure the second.
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.value(1).startsWith(QLatin1String("FOUT : bij ophalen/boeken documenten"))) << shown.value(1).toStdString();
        EXPECT_TRUE(shown.value(1).contains(QLatin1String(fault.shown))) << shown.value(1).toStdString();
        EXPECT_EQ(w.PCbillit->currentWidget(), w.TIstap2) << "back on step 2, the orders kept";
        EXPECT_TRUE(w.MEMOresult->toPlainText().isEmpty());
        EXPECT_GT(w.CDSbillit.RecordCount(), 0);
    }
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1")).value(0).toInt(), before);

    // The server gone: the worker's gate has no proxy, and the fetch stays on step 1.
    QTest::mouseClick(w.BTNb_terugnaar1, Qt::LeftButton);
    server->stop();
    // Closing the connection as well makes sure that the next fetch cannot go on over one that was
    // opened earlier.
    dm->FDSconnection->Close();
    messages();
    QTest::mouseClick(w.BTNb1_ophalen, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    const QStringList shown = messages();
    // Only one message this time, because a fetch asks no question beforehand.
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.value(0).startsWith(QLatin1String("FOUT : bij ophalen/boeken documenten\n\nGeen verbinding met de server.")))
        << shown.value(0).toStdString();
    EXPECT_EQ(w.PCbillit->currentWidget(), w.TIstap1);
}

// Follows one set of orders through all three steps. What is done on step 2 decides the report on
// step 3: the order that needed a new customer counts as booked only because that customer is
// added here first.
TEST_F(InvoiceImport, TheBillitWizardFetchesChecksAndBooksOrders)
{
    TKSB0004Form &w = *open();
    ASSERT_TRUE(w.BillitInstalled);
    EXPECT_EQ(w.PCmain->currentWidget(), w.TIbillit);
    EXPECT_EQ(w.PCbillit->currentWidget(), w.TIstap1);
    EXPECT_EQ(w.Billit_DagbList, QStringList { QStringLiteral("BILLITV") });
    EXPECT_TRUE(w.BTNb1_ophalen->isEnabled());
    keepPicture(w, "billit-step1");

    // Purchases, credit notes: only the type-2 journal.
    w.CBb_soortdoc->setCurrentIndex(1);
    w.CBb_fc->setCurrentIndex(1);
    EXPECT_EQ(w.Billit_DagbList, QStringList { QStringLiteral("BILLITAC") });
    EXPECT_EQ(w.BTNb2_insertqv->text(), QStringLiteral("Leverancier toevoegen in Quarnel"));
    // Back to sales invoices, since the orders checked below and the journal BILLITV belong to
    // that choice.
    w.CBb_soortdoc->setCurrentIndex(0);
    w.CBb_fc->setCurrentIndex(0);

    // A refused fetch stays on step 1.
    const QStringList tokens = column(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr IN (55, 56) ORDER BY nr"));
    // An empty row 55 makes the server answer that there is no valid login. The old value has been
    // read just before and is put back after the check, as the real fetch needs it.
    column(QStringLiteral("UPDATE ksbpm1 SET oms = '' WHERE dossierid = 1 AND nr = 55"));
    messages();
    QTest::mouseClick(w.BTNb1_ophalen, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    EXPECT_EQ(w.PCbillit->currentWidget(), w.TIstap1);
    EXPECT_TRUE(messages().value(0).startsWith(QLatin1String("FOUT : bij ophalen/boeken documenten\n\nEr is geen geldige aanmelding bij Billit")));
    column(QStringLiteral("UPDATE ksbpm1 SET oms = ? WHERE dossierid = 1 AND nr = 55"), { tokens.value(0) });

    QTest::mouseClick(w.BTNb1_ophalen, Qt::LeftButton);
    EXPECT_FALSE(w.BTNb1_ophalen->isEnabled()) << "one worker at a time";
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    ASSERT_EQ(w.PCbillit->currentWidget(), w.TIstap2) << messages().join(QLatin1Char('|')).toStdString();
    // Each entry joins order number and verdict, such as "<year>-101=Ok", so one contains() checks
    // both and the order of the rows does not matter.
    QStringList verdicts;
    for (w.CDSbillit.First(); !w.CDSbillit.Eof(); w.CDSbillit.Next())
        verdicts << w.CDSbillit.FieldByName(QStringLiteral("OrderNumber")).AsString().trimmed() + QLatin1Char('=')
                + w.CDSbillit.FieldByName(QStringLiteral("CFresult")).AsString();
    const int year = QDate::currentDate().year();
    const auto nr = [year](int n) { return QStringLiteral("%1-%2").arg(year).arg(n); };
    EXPECT_TRUE(verdicts.contains(nr(101) + QStringLiteral("=Ok"))) << verdicts.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(verdicts.contains(QStringLiteral("%1-001=Fout!").arg(year))) << "an order without a party";
    // That order has no party to add: only assigning a relation is offered.
    ASSERT_TRUE(w.CDSbillit.Locate(QStringLiteral("OrderNumber"), QStringLiteral("%1-001").arg(year)));
    // Locate moves only the cursor of the data set. This call brings the grid to the same row, so
    // that the buttons are judged for that order.
    ksb::connectors::showCurrent(w.GRIDb, w.CDSbillit);
    EXPECT_EQ(w.CDSbillit.FieldByName(QStringLiteral("Result")).AsString().trimmed(), QStringLiteral("IP"));
    EXPECT_FALSE(w.BTNb2_insertqv->isEnabled());
    EXPECT_TRUE(w.BTNb2_assignfromqv->isEnabled());
    w.CDSbillit.First();
    ksb::connectors::showCurrent(w.GRIDb, w.CDSbillit);
    EXPECT_TRUE(verdicts.contains(nr(102) + QStringLiteral("=Waarschuwing!")));
    EXPECT_TRUE(verdicts.contains(nr(103) + QStringLiteral("=Toevoegen")));
    EXPECT_TRUE(verdicts.contains(nr(104) + QStringLiteral("=Fout!")));
    keepPicture(w, "billit-step2");
    EXPECT_LE(w.GRIDb->horizontalHeader()->length(), w.GRIDb->viewport()->width()) << "all twelve columns fit at the window's size";

    // Add the new customer: the re-check finds it.
    ASSERT_TRUE(w.CDSbillit.Locate(QStringLiteral("OrderNumber"), nr(103)));
    ksb::connectors::showCurrent(w.GRIDb, w.CDSbillit);
    EXPECT_TRUE(w.BTNb2_insertqv->isEnabled());
    EXPECT_EQ(w.MEMOqv->toPlainText(), QStringLiteral("Geen Quarnel klant gevonden"));
    // Adding a customer makes the wizard check the orders again. The row number is kept to show
    // that the user is not moved to another order by it.
    const int recNo = w.CDSbillit.RecNo();
    QTest::mouseClick(w.BTNb2_insertqv, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(w.CDSbillit.RecNo(), recNo) << "the cursor stays on the row";
    EXPECT_EQ(w.CDSbillit.FieldByName(QStringLiteral("CFresult")).AsString(), QStringLiteral("Ok"));
    EXPECT_FALSE(w.CDSbillit.FieldByName(QStringLiteral("QV_Klnr")).AsString().trimmed().isEmpty());

    // Assign the relation of the warned row through the picker.
    ASSERT_TRUE(w.CDSbillit.Locate(QStringLiteral("OrderNumber"), nr(102)));
    // The number the wizard had already proposed for this row. The picker returns the same one, so
    // the check below expects it unchanged after the assignment.
    const QString klnr = w.CDSbillit.FieldByName(QStringLiteral("QV_Klnr")).AsString().trimmed();
    // Called when the window needs a picker. It captures the fixture for db(), and TearDown
    // removes it again.
    ksb::session::relationPickers().Create = [this, klnr](QWidget *) {
        return std::make_unique<ChosenRelation>(db(), klnr);
    };
    QTest::mouseClick(w.BTNb2_assignfromqv, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(w.CDSbillit.FieldByName(QStringLiteral("QV_Klnr")).AsString().trimmed(), klnr);

    // Book: the rows with an error are refused, the others booked and marked exported.
    const int before = column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'BILLITV'")).value(0).toInt();
    QString caption;
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), [&caption](QDialog &d) {
        // The title is read before done() closes the box. The 6 lets the booking go ahead, where
        // the standing reply from SetUp would give 1.
        caption = d.windowTitle();
        d.done(6);
    });
    QTest::mouseClick(w.BTNb_importeren, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Quarnel 5 Fout !")) << "the question under caption 1, as the wizard asks it";
    EXPECT_EQ(w.PCbillit->currentWidget(), w.TIstap3);
    ASSERT_TRUE(waitFor([&] { return !w.IsRunning(); }, 20000));
    const QString report = w.MEMOresult->toPlainText();
    // Five orders were fetched. 101, 102 with its warning and 103 with its new customer are
    // booked, while 104 and the order without a party are refused.
    EXPECT_TRUE(report.startsWith(QStringLiteral("Aantal geboekt : 3\nAantal niet geboekt : 2"))) << report.toStdString();
    EXPECT_TRUE(report.contains(nr(104) + QStringLiteral(" : niet geboekt")));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Billit documenten importeren ?") });
    keepPicture(w, "billit-step3");
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'BILLITV'")).value(0).toInt(), before + 3);
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM billit_orders WHERE orderid IN (71001, 71002, 71003) AND exported = 1")).value(0),
        QStringLiteral("3"));
    // What was booked adds up: 800 + 450 + 1 200 and 21 % VAT.
    EXPECT_EQ(column(QStringLiteral("SELECT printf('%.2f', SUM(totaal)) FROM doc_headers WHERE dossierid = 1 AND dagb = 'BILLITV'")).value(0),
        QStringLiteral("2964.50"));

    // Logout clears and revokes the login.
    QTest::mouseClick(w.BTNb_uitloggen, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Logout succesvol !") });
    // Uses the two tokens read at the start of the test, because the logout clears the rows they
    // came from.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM billit_tokens WHERE token IN (?, ?) AND revoked = 1"), { tokens.value(0), tokens.value(1) }).value(0),
        QStringLiteral("2"));
    QTest::mouseClick(w.BTNb3_Close, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}


TEST_F(InvoiceImport, TheBillitLoginKeepsItsTokensOnTheServerAndNeedsBillitSetUp)
{
    // Keeps the key files of this test out of the user's own folder. The directory is deleted at
    // the end of the test, so the key folder is reset before that.
    QTemporaryDir keys;
    ksb::connectors::setUserKeyFolder(keys.path());
    ksb::standin::BillitOptions o;
    o.clientId = QStringLiteral("democlient0000000001");
    o.clientSecret = QStringLiteral("demosecret0000000001");
    // Works on the same storage as the server, which is how the tokens it hands out can be found
    // in billit_tokens below. Its id and secret must equal those put in the settings.
    ksb::standin::BillitStandin billit(server->storage(), o);
    billit.start();
    auto &s = ksb::session::billitSettings();
    // A copy, while s refers to the shared settings. It is put back at the end, after the last
    // window is gone.
    const auto before = s;
    s.apiUrl = billit.baseUrl();
    s.logonUrl = billit.baseUrl() + QStringLiteral("/Account/Logon");
    s.clientId = o.clientId;
    s.clientSecret = o.clientSecret;
    s.callbackPort = 0;
    const QString old = column(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = 55")).value(0);

    TKSB0004Form &w = *open();
    ASSERT_TRUE(w.BTNb_inloggen->isEnabled());
    QTest::mouseClick(w.BTNb_inloggen, Qt::LeftButton);
    const auto access = [this] { return column(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = 55")).value(0); };
    // No worker is waited for here. access() reads the row anew on each call, so the wait ends
    // once the new token has been stored on the server.
    EXPECT_TRUE(waitFor([&] { return access() != old; }, 20000)) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT kind FROM billit_tokens WHERE token = ? AND revoked = 0"), { access() }).value(0), QStringLiteral("A"));
    EXPECT_EQ(messages(), QStringList());

    // Without Billit set up for the dossier, login and logout stay off and the window opens
    // on step 2 with an empty list.
    window.reset();
    column(QStringLiteral("UPDATE ksbpm1 SET getal1 = 0 WHERE dossierid = 1 AND nr = 54"));
    column(QStringLiteral("UPDATE ksbpm1 SET oms = '' WHERE dossierid = 1 AND nr = 170"));
    // The parameters were read in SetUp. Without this second read the new window would still find
    // Billit set up.
    dm->LeesKSBPar(false, true, true, false, false);
    TKSB0004Form &bare = *open();
    EXPECT_FALSE(bare.BTNb_inloggen->isEnabled());
    EXPECT_FALSE(bare.BTNb_uitloggen->isEnabled());
    EXPECT_FALSE(bare.BTNteamleader->isVisible());
    EXPECT_EQ(bare.PCbillit->currentWidget(), bare.TIstap2);
    EXPECT_EQ(bare.CDSbillit.RecordCount(), 0);
    window.reset();
    s = before;
    ksb::connectors::setUserKeyFolder(QString());
}

#include "InvoiceImportTest.moc"
