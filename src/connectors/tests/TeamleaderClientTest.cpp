// The Teamleader client against a scripted Teamleader and upload interface: the period
// applied to the paged list, refusals, downloads that fetch something other than a UBL
// document, and an upload the interface refuses.
#include "ScriptedBillit.h"
#include "KSB0004.h"
#include "PeppolDocuments.h"
#include "TeamleaderSimpleAuthAPI.h"

#include <gtest/gtest.h>

namespace {

// A document as a participant sends it, written by the stand-in's UBL writer.
std::string ublDocumentOf(bool credit)
{
    // The kind is the only thing that varies between calls, so the invoice served in place of a
    // credit note has the same number, date and parties.
    ksb::standin::UblDraft d;
    d.credit = credit;
    d.id = QStringLiteral("CN 7");
    d.date = QDate(2026, 3, 1);
    d.supplierName = QStringLiteral("Demo BV");
    d.customerName = QStringLiteral("Hotel Zeezicht");
    d.base21 = 100;
    return ksb::standin::ublDocument(d).toStdString();
}

// Serves both as the file a participant would send and as the body expected at the upload, so the
// upload check compares the same bytes.
const std::string kCreditNote = ublDocumentOf(true);

// Points the shared connector settings at the scripted service for one test and puts them back
// afterwards. Each test gets its own service and client, so listed documents and scripted answers
// do not carry over.
class TeamleaderClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the addresses are overwritten; without the restore in TearDown, later tests
        // would keep the address of a service that no longer exists.
        saved = ksb::connectors::teamleaderSettings();
        ksb::connectors::teamleaderSettings().apiUrl = service.base();
        // Uploads get a path of their own under the same service, which is why the upload is
        // scripted as /v1/uploadFile while the lists have no prefix.
        ksb::connectors::teamleaderSettings().uploadUrl = service.base() + QStringLiteral("/v1");
    }
    void TearDown() override { ksb::connectors::teamleaderSettings() = saved; }

    // One listed credit note whose download points at `file`.
    std::shared_ptr<TTeamleaderDocument> listedCreditNote(const std::string &file)
    {
        // The second, empty page ends the paging; the listed date, 2 March, lies inside the period
        // asked for below.
        service.script("/creditNotes.list", { { 200, R"({"data":[{"id":"cn1","credit_note_number":"CN 7","credit_note_date":"2026-03-02"}]})" }, { 200, R"({"data":[]})" } });
        // The download call answers with a location, not with the file, so a download takes two
        // requests and the file itself is scripted separately.
        service.script("/creditNotes.download", { { 200, R"({"data":{"location":")" + service.base().toStdString() + file + R"("}})" } });
        // Not an ASSERT, because that needs a function returning void; callers check the returned
        // pointer, which is null when nothing was listed.
        EXPECT_TRUE(tl.GetCreditNoteList(QStringLiteral("tok"), QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")));
        return tl.TeamleaderCreditNote.value(QStringLiteral("cn1"));
    }

    ScriptedBillit service;
    ksb::connectors::TeamleaderSettings saved;
    TTeamleaderAPI tl;
};

} // namespace

TEST_F(TeamleaderClient, TheListKeepsTheDocumentsOfThePeriodFromEveryPage)
{
    // The five invoices probe the edges of March: the first and last day stay, 1 April and 28
    // February fall out, and so does the one without a date.
    service.script("/invoices.list",
        { { 200, R"({"data":[{"id":"a","invoice_number":"1","invoice_date":"2026-03-01","invoicee":{"name":"Klant A"},"total":{"payable":{"amount":121.5}}},
                     {"id":"b","invoice_number":"2","invoice_date":"2026-03-31"},
                     {"id":"c","invoice_number":"3","invoice_date":"2026-04-01"},
                     {"id":"d","invoice_number":"4"},
                     {"id":"e","invoice_number":"5","invoice_date":"2026-02-28"}]})" },
            { 200, R"({"data":[]})" } });
    // The start is written with dashes and the end with slashes, so both notations have to be
    // understood.
    ASSERT_TRUE(tl.GetInvoiceList(QStringLiteral("tok"), QStringLiteral("01-03-2026"), QStringLiteral("31/03/2026")));
    EXPECT_EQ(tl.TeamleaderInvoice.keys(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(tl.TeamleaderInvoice.value(QStringLiteral("a"))->DocCustName, QStringLiteral("Klant A"));
    EXPECT_DOUBLE_EQ(tl.TeamleaderInvoice.value(QStringLiteral("a"))->DocAmount, 121.5);
    const auto seen = service.seen();
    // One request for the page with rows and one for the empty page after it; the page parameters
    // go out with their brackets percent-encoded.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/invoices.list?page%5Bsize%5D=100&page%5Bnumber%5D=2");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer tok");

    // An expired token: the first page refused, nothing listed.
    service.script("/invoices.list", { { 401, R"({"errors":[]})" } });
    EXPECT_FALSE(tl.GetInvoiceList(QStringLiteral("tok"), QStringLiteral("01/03/2026"), QString()));
    // The call above had left a and b in the map, so finding it empty shows that a refused list
    // also drops the earlier result.
    EXPECT_TRUE(tl.TeamleaderInvoice.isEmpty());
}

TEST_F(TeamleaderClient, ADownloadThatBringsNoUblDocumentFailsThatDocument)
{
    const struct {
        const char *name;
        int status;
        std::string content;
        bool success;
        const char *message;
    } cases[] = {
        { "a credit note", 200, kCreditNote, true, "" },
        { "a file answered 404", 404, "", false, "(Statuscode : 404) Het UBL bestand van creditnota CN 7 kon niet opgehaald worden" },
        { "an HTML page", 200, "<html><body>Aanmelden</body></html>", false, "Het bestand van creditnota CN 7 is geen UBL CreditNote" },
        { "an invoice for a credit note", 200, ublDocumentOf(false), false,
            "Het bestand van creditnota CN 7 is geen UBL CreditNote" },
    };
    for (const auto &c : cases) {
        // The pointer is shared with the client's own map, so what the download writes into the
        // document can be read here.
        const auto doc = listedCreditNote("/file");
        ASSERT_TRUE(doc) << c.name;
        service.script("/file", { { c.status, c.content } });
        tl.DownloadCreditNote(QStringLiteral("tok"), QStringLiteral("cn1"));
        EXPECT_EQ(doc->Success, c.success) << c.name;
        EXPECT_EQ(doc->ErrMessage, QLatin1String(c.message)) << c.name;
        EXPECT_EQ(bool(doc->DocUBLStream), c.success) << c.name;
        // A document without its file is not sent.
        service.forget();
        // No upload answer is scripted, so even the good credit note returns false. What sets the
        // failed ones apart is that no request goes out at all.
        EXPECT_EQ(tl.UploadToQV5Api(tl, QStringLiteral("SCANV"), false, QStringLiteral("cn1")), false) << c.name;
        if (!c.success)
            EXPECT_TRUE(service.seen().empty()) << c.name;
    }
}

TEST_F(TeamleaderClient, AnUploadTheInterfaceRefusesFailsWithItsStatus)
{
    const auto doc = listedCreditNote("/file");
    ASSERT_TRUE(doc);
    service.script("/file", { { 200, kCreditNote } });
    tl.DownloadCreditNote(QStringLiteral("tok"), QStringLiteral("cn1"));
    ASSERT_TRUE(doc->Success);
    // The &, = and space must arrive as %26, %3D and %20; an unescaped & would cut the key short
    // and start another parameter.
    tl.QV5ApiKey = QStringLiteral("key&with=odd chars");
    tl.CLID = QStringLiteral("1000");
    tl.DOSID = QStringLiteral("1");
    service.forget();
    service.script("/v1/uploadFile", { { 400, R"({"result":"No purchase or sales journal"})" } });
    EXPECT_FALSE(tl.UploadToQV5Api(tl, QStringLiteral("SCANV"), false, QStringLiteral("cn1")));
    // The message is built from the status and its reason phrase; the result text in the answer's
    // body does not appear in it.
    EXPECT_EQ(doc->ErrMessage, QStringLiteral("400: Bad Request"));
    // Success was true after the download, so it is the refused upload that turned it off.
    EXPECT_FALSE(doc->Success);
    const auto seen = service.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/v1/uploadFile?KEY=key%26with%3Dodd%20chars&CLID=1000&DOSID=1&FILETYPE=XML&JOURNAL=SCANV&NOTIFY=NONE");
    EXPECT_EQ(seen[0].body, kCreditNote);
    EXPECT_FALSE(seen[0].has("Authorization")) << "the Teamleader token stays with Teamleader";
}

TEST_F(TeamleaderClient, AnImportOfTwoDocumentsOfOneKindAndNumberIsAbortedAndReported)
{
    // The map is keyed by DocId, so x1 and x2 both fit in it and only their shared number makes
    // them duplicates.
    for (const char *id : { "x1", "x2" }) {
        auto doc = std::make_shared<TTeamleaderDocument>();
        doc->DocId = QLatin1String(id);
        doc->DocNumber = QStringLiteral("7");
        doc->Import = true;
        tl.TeamleaderInvoice.insert(doc->DocId, doc);
    }
    // Set beforehand, so that the false checked below can only come from the worker.
    tl.ImportSuccess = true;
    TGetDocumentsThread worker(&tl, QStringLiteral("SCANV"), QStringLiteral("SCANV"), QStringLiteral("GetDocuments"),
        QStringLiteral("tok"), QString(), QString(), nullptr);
    QStringList lines;
    // The worker object belongs to this thread, which blocks in wait() without an event loop, so a
    // queued line would not arrive before the checks. With a direct connection the lambda runs in
    // the emitting thread, and the list is read after wait() returns.
    QObject::connect(&worker, &TGetDocumentsThread::progress, &worker, [&lines](const QString &t) { lines << t; }, Qt::DirectConnection);
    worker.start();
    ASSERT_TRUE(worker.wait(20000));
    EXPECT_FALSE(tl.ImportSuccess);
    // value() gives an empty string when no line was reported, so the check fails with a message
    // instead of indexing outside the list.
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("Importeren afgebroken : Factuur 7 komt twee keer voor")) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(service.seen().size() >= 2) << "both downloads were asked for";
}
