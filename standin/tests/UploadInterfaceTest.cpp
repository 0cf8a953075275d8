// The upload interface on the stand-in's job interface, sent as the client's upload
// interface sends: the key, customer and dossier checked, scan journals found, files
// filed as scan documents of their journal, import files kept, large bodies only with the
// right key; and the key as D_API_Get gives it to a user who may upload.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "DossierParameters.h"
#include "JobInterface.h"
#include "PeppolDocuments.h"
#include "UploadInterface.h"

#include "DosServerMethods.h"
#include "HTTPClient.h"
#include "UploadClient.h"
#include "MemTable.h"
#include "JobInterface.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using ksb::datasnap::THTTPClient;
using ksb::datasnap::TUploadAccount;

namespace {

// Puts the job interface on top of the demo server and prepares dossier 1 for uploads. Tests send
// files through the client's own upload functions over HTTP, then look straight into the server's
// database to see what was stored.
class UploadInterface : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }
    void SetUp() override
    {
        DemoStandinTest::SetUp();
        // The job server is built on *server, so the base class must have set that up first;
        // TearDown goes the other way round and drops jobs before the base class ends the server.
        jobs = std::make_unique<ksb::standin::JobHttpServer>(*server, ksb::standin::JobHttpOptions{});
        jobs->start();
        // Uploads need both the key and kind 1; with kind 0 the same key is refused, as
        // TheKeyMustAllowUploads checks.
        sql(QStringLiteral("UPDATE dosapi SET apikey = ?, kind = 1 WHERE dossierid = 1"), {kKey});
        // Links scan journal SCANA to journal AANK, and the next line SCANV to VERK. Uploads name
        // the scan journal, while the documents are counted under the linked journal.
        sql(QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANA' WHERE dossierid = 1 AND dagb = 'AANK'"));
        sql(QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANV' WHERE dossierid = 1 AND dagb = 'VERK'"));
    }
    void TearDown() override
    {
        jobs.reset();
        DemoStandinTest::TearDown();
    }
    // Values are bound to the question marks in order. A failing statement marks the test as
    // failed but doesn't stop it. The returned query stands before its first row, so call next()
    // before reading.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q;
    }
    // Returns -1 when there is no row, a value that COUNT(*) itself can't give.
    int count(const QString &statement)
    {
        QSqlQuery q = sql(statement);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The defaults form the one account that is accepted; a test changes a single argument to get
    // a refusal for that reason alone.
    TUploadAccount account(const QString &key = QLatin1String(kKey), int klant = 1000, int dossier = 1) const
    {
        return {QStringLiteral("http://127.0.0.1:%1/").arg(jobs->port()), key, klant, dossier};
    }
    static QByteArray ubl(const char *id)
    {
        ksb::standin::UblDraft d;
        d.id = QLatin1String(id);
        d.date = QDate::currentDate();
        d.supplierName = QStringLiteral("Kantoorpunt BV");
        d.supplierVat = QStringLiteral("BE0477472701");
        d.customerName = QStringLiteral("Demo BV");
        d.customerVat = QStringLiteral("BE0403019261");
        d.base21 = 100;
        return ksb::standin::ublDocument(d);
    }

    // Its length of 40 matters to the last test, which expects 4 readable characters and 36
    // asterisks.
    static constexpr const char *kKey = "Sleutel-van-het-demodossier-0123456789ab";
    std::unique_ptr<ksb::standin::JobHttpServer> jobs;
    THTTPClient http;
};

// Small, but enough to be accepted as a PDF. The tests also send it under other types, where the
// same bytes must be refused.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n");

TEST_F(UploadInterface, DocumentsAreFiledInTheJournalOfTheirScanJournal)
{
    // The demo data may already hold documents, so the checks compare with the counts taken before
    // the uploads.
    const int salesBefore = count(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'VERK'"));
    const int scansBefore = count(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = "
                                                 "'AANK' AND doc = '*SCAN*'"));
    // A bad key, customer or dossier gives 403; a bad journal, type or content gives 400. The
    // wrong key differs from the right one in its last character only, and AANK is refused because
    // a journal's own code is not its scan journal's.
    const struct {
        const char *what;
        TUploadAccount account;
        const char *journal, *type;
        QByteArray body;
        int status;
    } cases[] = {
        {"a PDF", account(), "SCANA", "PDF", kPdf, 200},
        {"a UBL sales invoice", account(), "SCANV", "XML", ubl("F-UP-1"), 200},
        {"a wrong key", account(QStringLiteral("Sleutel-van-het-demodossier-0123456789ac")), "SCANA", "PDF", kPdf, 403},
        {"no key", account(QString()), "SCANA", "PDF", kPdf, 403},
        {"another customer's dossier", account(QLatin1String(kKey), 1001), "SCANA", "PDF", kPdf, 403},
        {"another dossier", account(QLatin1String(kKey), 1000, 2), "SCANA", "PDF", kPdf, 403},
        {"an unknown scan journal", account(), "SCANX", "PDF", kPdf, 400},
        {"a journal code as scan journal", account(), "AANK", "PDF", kPdf, 400},
        {"a text as PDF", account(), "SCANA", "PDF", QByteArrayLiteral("geen pdf"), 400},
        {"a PDF as UBL", account(), "SCANA", "XML", kPdf, 400},
        {"another file type", account(), "SCANA", "TXT", kPdf, 400},
    };
    for (const auto &c : cases) {
        const auto r = UploadBookingFile(http, c.account, QLatin1String(c.journal), QLatin1String(c.type), QString(),
                                         c.body);
        EXPECT_EQ(r.StatusCode, c.status) << c.what << ": " << r.BodyText().toStdString();
    }
    // Of the eleven uploads one is an accepted PDF for SCANA, so exactly one document is added; a
    // refused upload that still filed something in AANK would make it more.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK' AND doc = "
                                   "'*SCAN*'")),
              scansBefore + 1);
    // count() binds no values, so the question mark is replaced by the PDF as a hexadecimal
    // literal. This compares the stored bytes in full, and the join on five columns proves that
    // the file hangs on a scan document in AANK.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM docfiles f JOIN doc_headers h USING (dossierid, bjnr, "
                                   "soortdoc, dagb, volgnr) WHERE f.dossierid = 1 AND h.dagb = 'AANK' AND h.doc = "
                                   "'*SCAN*' AND f.content = ?")
                  .replace(QLatin1String("?"), QStringLiteral("x'%1'").arg(QString::fromLatin1(kPdf.toHex())))),
              1)
        << "the PDF is linked to its scan document";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'VERK'")),
              salesBefore + 1)
        << "the UBL invoice booked in the sales journal";

    // A closed year's journal takes nothing.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1"));
    // The same upload gave 200 above, so the 400 comes from the closed year.
    EXPECT_EQ(UploadBookingFile(http, account(), QStringLiteral("SCANA"), QStringLiteral("PDF"), QString(), kPdf)
                  .StatusCode,
              400);
}

TEST_F(UploadInterface, TheKeyMustAllowUploads)
{
    // The key itself stays right, so the 403 can come only from kind.
    sql(QStringLiteral("UPDATE dosapi SET kind = 0 WHERE dossierid = 1"));
    EXPECT_EQ(UploadBookingFile(http, account(), QStringLiteral("SCANA"), QStringLiteral("PDF"), QString(), kPdf)
                  .StatusCode,
              403);
}

TEST_F(UploadInterface, ImportFilesOfAUserOfTheCustomer)
{
    // The documents table in its XML form, as the spreadsheet import sends it.
    ksb::memtable::TFDMemTable table;
    // The fields must be defined before Open(). Only doc and dagb get a value below; klnr and
    // totaal stay empty on purpose, which leads to status 1 at the end of the test.
    for (const char *f : {"doc", "dagb", "klnr"})
        table.AddField(QLatin1String(f), ksb::memtable::FieldType::String, 10);
    table.AddField(QStringLiteral("totaal"), ksb::memtable::FieldType::Float);
    table.Open();
    table.Append();
    table.FieldByName(QStringLiteral("doc")).SetAsString(QStringLiteral("X-1"));
    table.FieldByName(QStringLiteral("dagb")).SetAsString(QStringLiteral("VERK"));
    // Completes the appended row, so that it is part of the table when it is saved as XML.
    table.Post();
    const QByteArray xml = table.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1"));
    // An unknown user gives 403, a wrong kind or content 400. The last case is well-formed XML but
    // not a saved table, so being XML is not enough.
    const struct {
        const char *what, *user, *kind;
        QByteArray body;
        int status;
    } cases[] = {
        {"the demo user's", "DEMO", "V", xml, 200},
        {"an unknown user's", "niemand", "V", xml, 403},
        {"a wrong kind", "demo", "F", xml, 400},
        {"no import file", "demo", "A", QByteArrayLiteral("<documenten><document/></documenten>"), 400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UploadImportFile(http, account(), QLatin1String(c.user), QLatin1String(c.kind), c.body).StatusCode,
                  c.status)
            << c.what;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1")), before + 1);
    // Newest first, with the import number deciding between files of the same date, so the first
    // row is the file just uploaded even if the demo data has others.
    QSqlQuery q = sql(QStringLiteral("SELECT f.eigenaar, f.soortdoc, d.doc, d.status FROM ksbimp f JOIN ksbimpdoc d "
                                     "USING (dossierid, soortdoc, impnr) WHERE f.dossierid = 1 ORDER BY f.datum DESC, "
                                     "f.impnr DESC"));
    ASSERT_TRUE(q.next());
    // Sent as DEMO but stored as demo: the user is found regardless of case and the file is filed
    // under the name as the users table has it.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("demo"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("V"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("X-1"));
    EXPECT_EQ(q.value(3).toInt(), 1) << "checked: its total and relation are missing";
}

TEST_F(UploadInterface, AScanSizedBodyOnlyWithTheRightKey)
{
    // 2,097,152 spaces after the PDF. It still begins as a PDF, so its size is what sets it apart
    // from kPdf.
    QByteArray big = kPdf + QByteArray(2 * 1024 * 1024, ' ');
    // With a small body a wrong key gives 403; here the answer is 413, because the larger size is
    // allowed for the right key only.
    EXPECT_EQ(UploadBookingFile(http, account(QStringLiteral("fout")), QStringLiteral("SCANA"), QStringLiteral("PDF"),
                                QString(), big)
                  .StatusCode,
              413);
    EXPECT_EQ(
        UploadBookingFile(http, account(), QStringLiteral("SCANA"), QStringLiteral("PDF"), QString(), big).StatusCode,
        200);
}

TEST_F(UploadInterface, TheKeyReachesOnlyUsersWhoMayUpload)
{
    TDOSServerMethodsClient dos(&connection, false);
    auto r = dos.D_API_Get();
    ASSERT_TRUE(r->IsSuccess);
    EXPECT_EQ(r->Par1, QLatin1String(kKey));
    EXPECT_EQ(r->DPar1, 1);
    // Changed in the database while the connection stays open: the next call must go by the new
    // level, not by the one at login.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    r = dos.D_API_Get();
    // The key is masked, not left out: the first 4 characters stay readable and 36 asterisks keep
    // the length at 40. DPar1 drops from 1 to 0 along with it.
    EXPECT_EQ(r->Par1, QStringLiteral("Sleu") + QString(36, QLatin1Char('*')));
    EXPECT_EQ(r->DPar1, 0);
}

} // namespace
