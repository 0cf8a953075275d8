// Import files on the stand-in, called as the client calls them: the demo's files of each
// status, a documents table taken in, checked and booked like a typed document, relations
// linked, created and reset, deletes and a viewer's writes refused.
#include "DemoStandin.h"
#include "JobInterface.h"

#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// Fixture for the import files of dossier 1. The builders make a table in memory and save it as
// XML, send and sendAs pass it to the proxy as a stream, and count, grids and results read back
// what the server stored. Most tests work on purchase files, kind A; the grid test also sends
// sales, kind V.
class Imports : public WholeDemoStandinTest {
protected:
    // Returns the first column of the first row as a number, so it serves for a count as well as
    // for a status or a file number. The values are bound to the question marks in order. No row
    // gives -1, which cannot be mistaken for status 0.
    int count(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The demo's import file of that description.
    int fileNr(const char *oms)
    {
        return count(QStringLiteral("SELECT impnr FROM ksbimp WHERE dossierid = 1 AND oms = ?"), {QLatin1String(oms)});
    }
    // Asks for the documents of one file together with their counters. In the results used here
    // xGood counts booked documents, xWarn approved ones, and xErr those with an error or not yet
    // checked.
    std::unique_ptr<TResult> counters(const QString &kind, int impnr, std::unique_ptr<TFDMemTable> *rows = nullptr)
    {
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_IMP_Geth(kind, impnr, 0, 0, result);
        if (rows && sets && sets->GetDataSet(QStringLiteral("QRY")))
            *rows = sets->TakeDataSet(sets->Names().indexOf(QStringLiteral("QRY")));
        return result;
    }
    // A purchase table as the spreadsheet import sends it, one document per entry.
    static QByteArray purchases(std::initializer_list<std::tuple<const char *, const char *, double, double, double>> docs,
                                const char *extraColumn = nullptr)
    {
        TFDMemTable t;
        for (const char *f : {"doc", "revisie", "dagb", "fc", "klnr"})
            t.AddField(QLatin1String(f), FieldType::String, 10);
        t.AddField(QStringLiteral("fdatum"), FieldType::Date);
        t.AddField(QStringLiteral("totaal"), FieldType::Float);
        t.AddField(QStringLiteral("btw"), FieldType::Float);
        t.AddField(QStringLiteral("brs1"), FieldType::String, 6);
        t.AddField(QStringLiteral("bedrag1"), FieldType::Float);
        if (extraColumn)
            t.AddField(QLatin1String(extraColumn), FieldType::String, 6);
        // The columns are all defined before the table is opened; rows are added only after that.
        t.Open();
        for (const auto &[doc, klnr, net, vat, total] : docs) {
            t.Append();
            t.FieldByName(QStringLiteral("doc")).SetAsString(QLatin1String(doc));
            t.FieldByName(QStringLiteral("dagb")).SetAsString(QStringLiteral("AANK"));
            t.FieldByName(QStringLiteral("fc")).SetAsString(QStringLiteral("F"));
            t.FieldByName(QStringLiteral("klnr")).SetAsString(QLatin1String(klnr));
            // Today's date places the document in the demo's open year.
            t.FieldByName(QStringLiteral("fdatum")).SetAsDateTime(ksb::rtl::dateToDateTime(QDate::currentDate()));
            t.FieldByName(QStringLiteral("totaal")).SetAsFloat(total);
            t.FieldByName(QStringLiteral("btw")).SetAsFloat(vat);
            t.FieldByName(QStringLiteral("brs1")).SetAsString(QStringLiteral("611000"));
            t.FieldByName(QStringLiteral("bedrag1")).SetAsFloat(net);
            t.Post();
        }
        return t.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    }
    std::unique_ptr<TResult> send(const QByteArray &table, bool check, bool book)
    {
        // QBuffer works on the array it is given, not on a copy, and wants one it may change. The
        // copy is declared before the stream so that it outlives it.
        QByteArray bytes = table;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        return proxy().B_IMP_FromExcel(QStringLiteral("A"), QStringLiteral("Test"), QStringLiteral("uit de test"),
                                       &stream, check, book);
    }
    // One document with its bases by column and its account lines.
    struct GridDoc {
        const char *doc, *fc;
        double total, vat;
        std::vector<std::pair<const char *, double>> bases, accounts;
    };
    // A documents table of `kind` with the layout's base columns, as the import sends it.
    static QByteArray byGrid(const QString &kind, const std::vector<GridDoc> &docs)
    {
        // The kind decides both the set of base columns and the journal: VERK for sales, AANK for
        // purchases.
        const bool sale = kind == QLatin1String("V");
        const QStringList bases = sale ? QStringList{"basis00", "basis01", "basis02", "basis03", "basis45", "basis46",
                                                     "basis44", "basis47", "basis48", "basis49", "basisDIV"}
                                       : QStringList{"basis81", "basis82", "basis83", "basisDIV"};
        TFDMemTable t;
        for (const char *f : {"doc", "dagb", "fc", "klnr"})
            t.AddField(QLatin1String(f), FieldType::String, 10);
        t.AddField(QStringLiteral("fdatum"), FieldType::Date);
        for (const char *f : {"totaal", "btw"})
            t.AddField(QLatin1String(f), FieldType::Float);
        for (const QString &b : bases)
            t.AddField(b, FieldType::Float);
        // Three numbered pairs of account and amount. The loop that fills them counts in the same
        // way, so the first account lands in brs1 and bedrag1.
        for (int n = 1; n <= 3; ++n) {
            t.AddField(QStringLiteral("brs%1").arg(n), FieldType::String, 6);
            t.AddField(QStringLiteral("bedrag%1").arg(n), FieldType::Float);
        }
        t.Open();
        for (const GridDoc &d : docs) {
            t.Append();
            t.FieldByName(QStringLiteral("doc")).SetAsString(QLatin1String(d.doc));
            t.FieldByName(QStringLiteral("dagb")).SetAsString(sale ? QStringLiteral("VERK") : QStringLiteral("AANK"));
            t.FieldByName(QStringLiteral("fc")).SetAsString(QLatin1String(d.fc));
            t.FieldByName(QStringLiteral("klnr")).SetAsString(QStringLiteral("2"));
            t.FieldByName(QStringLiteral("fdatum")).SetAsDateTime(ksb::rtl::dateToDateTime(QDate::currentDate()));
            t.FieldByName(QStringLiteral("totaal")).SetAsFloat(d.total);
            t.FieldByName(QStringLiteral("btw")).SetAsFloat(d.vat);
            // Only the columns named by the case get a value; the other bases stay empty, which is
            // different from sending 0.
            for (const auto &[column, amount] : d.bases)
                t.FieldByName(QLatin1String(column)).SetAsFloat(amount);
            int n = 0;
            for (const auto &[brs, amount] : d.accounts) {
                ++n;
                t.FieldByName(QStringLiteral("brs%1").arg(n)).SetAsString(QLatin1String(brs));
                t.FieldByName(QStringLiteral("bedrag%1").arg(n)).SetAsFloat(amount);
            }
            t.Post();
        }
        return t.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    }
    // Sends a table of either kind with checking and booking both on, so a document without errors
    // ends up booked in this one call.
    std::unique_ptr<TResult> sendAs(const QString &kind, const QByteArray &table)
    {
        QByteArray bytes = table;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        return proxy().B_IMP_FromExcel(kind, QStringLiteral("Roosters"), QString(), &stream, true, true);
    }
    // The grids booked for the imported document: "grid amount" in grid order.
    QStringList grids(const char *doc)
    {
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT g.rooster, ROUND(SUM(g.bdoc), 2) FROM doc_grids g JOIN ksbimpdoc i ON i.dossierid = "
                                 "g.dossierid AND i.bjnr = g.bjnr AND i.soortdoc = g.soortdoc AND i.dagb = g.dagb AND "
                                 "i.volgnr = g.volgnr WHERE i.doc = ? GROUP BY g.rooster ORDER BY g.rooster"));
        q.addBindValue(QLatin1String(doc));
        EXPECT_TRUE(q.exec());
        QStringList out;
        // Fixed at two decimals, so 100 becomes "03 100.00" and can be compared with the expected
        // text exactly.
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + QString::number(q.value(1).toDouble(), 'f', 2);
        return out;
    }
    // The text the last check or booking left on the imported document; empty when there is no
    // such document.
    QString results(const char *doc)
    {
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT lastresults FROM ksbimpdoc WHERE doc = ?"));
        q.addBindValue(QLatin1String(doc));
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toString() : QString();
    }
    void setLevel(int level)
    {
        // count is used here only to run the update. An update gives no row, so its -1 is ignored.
        count(QStringLiteral("UPDATE users SET level = ? WHERE loginname = 'demo'"), {level});
    }
};

} // namespace

TEST_F(Imports, TheDemoHasAFileOfEachStatusWithItsCounters)
{
    // The three files cover the statuses in order: 0 for a new file, 1 for one that was checked
    // but is not finished, 2 for a finished one.
    EXPECT_EQ(count(QStringLiteral("SELECT status FROM ksbimp WHERE dossierid = 1 AND oms = 'Aankopen maart'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT status FROM ksbimp WHERE dossierid = 1 AND oms = 'Aankopen van het "
                                   "webportaal'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT status FROM ksbimp WHERE dossierid = 1 AND oms LIKE 'Aankopen uit de "
                                   "kassa%'")),
              2);
    std::unique_ptr<TFDMemTable> rows;
    const auto r = counters(QStringLiteral("A"), fileNr("Aankopen van het webportaal"), &rows);
    ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : "");
    // Two errors, one approved and none booked together make up the three documents of the file.
    EXPECT_EQ(r->xErr, 2);
    EXPECT_EQ(r->xWarn, 1);
    EXPECT_EQ(r->xGood, 0);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 3);
    // Locate moves the table to the record found, and FieldByName then reads from that record.
    rows->Locate(QStringLiteral("doc"), QStringLiteral("IMP-0102"));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("lastresults")).AsString().contains(QStringLiteral("Onbekende leverancier")));
    rows->Locate(QStringLiteral("doc"), QStringLiteral("IMP-0103"));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("lastresults")).AsString().contains(QStringLiteral("Totaal")));
    // The booked one is a document of the purchase journal, numbered there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM doc_headers h JOIN ksbimpdoc i ON i.dossierid = h.dossierid "
                                   "AND i.bjnr = h.bjnr AND i.soortdoc = h.soortdoc AND i.dagb = h.dagb AND i.volgnr = "
                                   "h.volgnr AND i.doc = h.doc WHERE h.dossierid = 1 AND h.dagb = 'AANK' AND h.status = 2 "
                                   "AND h.doc GLOB '[0-9]*'")),
              1);
}

TEST_F(Imports, ATableIsTakenInCheckedAndBookedLikeATypedDocument)
{
    // Counted beforehand because the demo already has purchases; only the difference tells what
    // the import added.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK'"));
    // T-1 adds up, 100 + 21 = 121. T-2 has the same amounts with a total of 120, so it must stay
    // behind without stopping T-1.
    auto r = send(purchases({{"T-1", "2", 100, 21, 121}, {"T-2", "2", 100, 21, 120}}), true, true);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_EQ(r->xGood, 1);
    EXPECT_EQ(r->xErr, 1) << "the total that does not add up";
    const int impnr = int(r->DPar1);
    // The file belongs to the user who sent it and stays at status 1, because T-2 is not booked
    // yet.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1 AND impnr = ? AND eigenaar = "
                                   "'demo' AND status = 1"),
                    {impnr}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AANK'")), before + 1);
    // Three lines for T-1: the supplier for 121, the cost for 100 and the VAT for 21.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND dagb = 'AANK' AND volgnr = "
                                   "(SELECT volgnr FROM ksbimpdoc WHERE doc = 'T-1' AND impnr = ?)"),
                    {impnr}),
              3)
        << "supplier, cost and VAT lines";
    // A booked document is neither deleted nor reset; the file is not finished.
    EXPECT_FALSE(proxy().B_IMP_DeleteDoc(QStringLiteral("A"), QStringLiteral("AANK"), QStringLiteral("T-1"), QString(),
                                         impnr)->IsSuccess);
    // With false only the named document is reset, and T-1 refuses because it is booked.
    EXPECT_FALSE(proxy().B_IMP_Reset(impnr, false, QStringLiteral("A"), QStringLiteral("AANK"), QStringLiteral("T-1"),
                                     QString())->IsSuccess);
    // Deleting many files at once takes a status, and only 2 is accepted; the last test shows the
    // call that passes.
    EXPECT_FALSE(proxy().B_IMP_DeleteAll(QStringLiteral("A"), 1)->IsSuccess);
    // A number the journal holds already is no new document.
    r = send(purchases({{"T-1", "2", 100, 21, 121}}), true, false);
    // The same row that was booked above is now an error on the document, while the file itself is
    // taken in.
    EXPECT_EQ(r->xErr, 1);
    // Columns of no layout are refused.
    r = send(purchases({{"T-3", "2", 1, 0, 1}}, "geheim"), true, false);
    // An unknown column refuses the whole call, unlike a wrong document, which is only counted.
    // The message names the column so the user can find it.
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_TRUE(r->ExtMss.contains(QStringLiteral("geheim")));
}

TEST_F(Imports, RelationsAreLinkedCreatedAndTheCheckRunsAsJob1001)
{
    const int impnr = fileNr("Aankopen van het webportaal");
    const QString a = QStringLiteral("A"), aank = QStringLiteral("AANK");
    // Unknown supplier: a new relation from the imported data.
    auto r = proxy().B_IMP_InsertKL(a, impnr, aank, QStringLiteral("IMP-0102"), QString());
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // Par1 returns the number of the new relation. The row must be a supplier, kl = 'L', under the
    // name from the imported document.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L' AND naam1 = 'Nieuwe "
                                   "Leverancier BV' AND klnr = ?"),
                    {r->Par1}),
              1);
    // Linking needs an existing relation of the kind.
    EXPECT_FALSE(proxy().B_IMP_SetOrUpdateKL(QStringLiteral("S"), a, impnr, aank, QStringLiteral("IMP-0103"), QString(),
                                             QStringLiteral("424242"))->IsSuccess);
    EXPECT_TRUE(proxy().B_IMP_SetOrUpdateKL(QStringLiteral("S"), a, impnr, aank, QStringLiteral("IMP-0103"), QString(),
                                            QStringLiteral("5"))->IsSuccess);
    // The check can also be queued as a job. These fields choose which job runs, and pars remains
    // owned by the test after S_BS_Add.
    auto pars = TIMPCheckPars::Create(a, impnr);
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 1001;
    ASSERT_TRUE(proxy().S_BS_Add(pars.get())->IsSuccess);
    // Runs the queued job here and now, so its outcome can be read on the next line without
    // waiting.
    ksb::standin::runPendingJobs(server->storage().db());
    auto after = counters(a, impnr);
    // One document was approved already and IMP-0102 joins it now that its supplier exists.
    // IMP-0103 has a supplier too, but linking one does not repair its total, so 2 + 1 makes up
    // the three documents.
    EXPECT_EQ(after->xWarn, 2) << "the new supplier's document approved";
    EXPECT_EQ(after->xErr, 1) << "the total still does not add up";
    // Reset all: every document new again.
    ASSERT_TRUE(proxy().B_IMP_Reset(impnr, true, a, QString(), QString(), QString())->IsSuccess);
    // Documents that were reset count under xErr until they are checked again, so all three appear
    // there although nothing was found wrong.
    EXPECT_EQ(counters(a, impnr)->xErr, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT status FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A' AND impnr = ?"),
                    {impnr}),
              0);
}

TEST_F(Imports, DeletesAndAViewersWritesAreRefusedWhereTheyMustBe)
{
    // Both numbers are looked up first, while the files still exist; afterwards they serve to show
    // that the rows are gone.
    const int finished = fileNr("Aankopen uit de kassa (januari)");
    const int fresh = fileNr("Aankopen maart");
    setLevel(1);
    EXPECT_EQ(proxy().B_IMP_Delete(QStringLiteral("A"), fresh)->ExtMss,
              QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    EXPECT_FALSE(send(purchases({{"T-9", "2", 1, 0, 1}}), false, false)->IsSuccess);
    EXPECT_FALSE(proxy().B_IMP_BookDocuments(QStringLiteral("A"), fresh)->IsSuccess);
    // The same check through the job queue must be refused as well, or a viewer could reach by a
    // job what the direct calls deny.
    auto pars = TIMPCheckPars::Create(QStringLiteral("A"), fresh);
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 1001;
    EXPECT_FALSE(proxy().S_BS_Add(pars.get())->IsSuccess);
    setLevel(3);
    // Only finished files go at once; one file goes whatever its status.
    ASSERT_TRUE(proxy().B_IMP_DeleteAll(QStringLiteral("A"), 2)->IsSuccess);
    // The finished file is gone, and two of the demo's three purchase files are left: the new one
    // and the checked one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A' AND impnr = ?"),
                    {finished}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A'")), 2);
    ASSERT_TRUE(proxy().B_IMP_Delete(QStringLiteral("A"), fresh)->IsSuccess);
    // Deleting a file takes its imported documents along, so none remain without a file.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ksbimpdoc WHERE dossierid = 1 AND impnr = ? AND soortdoc = "
                                   "'A'"),
                    {fresh}),
              0);
}

// Each base is booked on the grid of its column: sales at the column's rate, purchases at
// the rates that make up the document's VAT; the review names what was booked.
TEST_F(Imports, BasesAreBookedOnTheGridOfTheirColumn)
{
    // Sales, first case: 100 at 21 % and 50 at 6 % give 21 + 3 = 24 VAT, 30 adds none, and 180 +
    // 24 = 204. The VAT lands on grid 54, or on 64 for a credit note. In the second case the 50
    // under basisDIV counts in the total of 321 but appears on no grid. For a base given in 49,
    // the rate follows from the VAT: 6 on 100 is 6 %.
    const struct {
        const char *name;
        QString kind;
        GridDoc doc;
        QStringList grids; // empty: not booked, the reason in the results
        // Purchase columns carry no rate, so it is found from the VAT: 200 and 1000 at 21 % with
        // 100 at 6 % give 42 + 210 + 6 = 258. The last case fails because its bases total 90 while
        // the accounts total 100.
        QString reason;
    } cases[] = {
        {"sales at 21, 6 and 0 %", QStringLiteral("V"),
         {"G-V1", "F", 204, 24, {{"basis03", 100}, {"basis01", 50}, {"basis00", 30}}, {{"700000", 180}}},
         {"00 30.00", "01 50.00", "03 100.00", "54 24.00"}},
        {"an intra-community supply and a base outside the grids", QStringLiteral("V"),
         {"G-V2", "F", 321, 21, {{"basis03", 100}, {"basis46", 150}, {"basisDIV", 50}}, {{"700000", 300}}},
         {"03 100.00", "46 150.00", "54 21.00"}},
        {"a credit note's base of 21 % goes to 49", QStringLiteral("V"),
         {"G-V3", "C", 121, 21, {{"basis03", 100}}, {{"700000", 100}}},
         {"49 100.00", "64 21.00"}},
        {"a credit note's base given in 49, at the rate of its VAT", QStringLiteral("V"),
         {"G-V6", "C", 106, 6, {{"basis49", 100}}, {{"700000", 100}}},
         {"49 100.00", "64 6.00"}},
        {"purchases on 81, 82 and 83 over three accounts", QStringLiteral("A"),
         {"G-A1", "F", 1558, 258, {{"basis81", 200}, {"basis82", 100}, {"basis83", 1000}},
          {{"604000", 200}, {"612000", 100}, {"230000", 1000}}},
         {"59 258.00", "81 200.00", "82 100.00", "83 1000.00"}},
        {"one account spread over two grids", QStringLiteral("A"),
         {"G-A2", "F", 363, 63, {{"basis81", 100}, {"basis82", 200}}, {{"611000", 300}}},
         {"59 63.00", "81 100.00", "82 200.00"}},
        {"a grid the dossier has no VAT code for", QStringLiteral("V"),
         {"G-V4", "F", 100, 0, {{"basis44", 100}}, {{"700000", 100}}}, {}, QStringLiteral("Geen BTW-code voor rooster 44")},
        {"a credit note's grid on an invoice", QStringLiteral("V"),
         {"G-V5", "F", 100, 0, {{"basis49", 100}}, {{"700000", 100}}}, {}, QStringLiteral("enkel voor creditnota's")},
        {"bases that are not the accounts' amounts", QStringLiteral("A"),
         {"G-A3", "F", 121, 21, {{"basis81", 90}}, {{"604000", 100}}}, {}, QStringLiteral("niet gelijk aan de bedragen")},
    };
    for (const auto &row : cases) {
        // Adds the name of the case to each failure inside the loop, which otherwise would not
        // show which row it came from.
        SCOPED_TRACE(row.name);
        auto r = sendAs(row.kind, byGrid(row.kind, {row.doc}));
        // The call succeeds for the refused cases too: an error in a document does not make the
        // import itself fail.
        ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        // The whole list is compared, so a grid too many fails as well as a missing one. For the
        // refused cases both lists must be empty.
        EXPECT_EQ(grids(row.doc.doc), row.grids);
        if (row.grids.isEmpty()) {
            EXPECT_EQ(r->xGood, 0);
            // Not being booked is not enough: the stored results must give the expected reason, so
            // a refusal on some other ground is noticed.
            EXPECT_TRUE(results(row.doc.doc).contains(row.reason)) << results(row.doc.doc).toStdString();
        } else {
            EXPECT_EQ(r->xGood, 1) << results(row.doc.doc).toStdString();
            // Looks at the status of the document that was made, since xGood alone would not show
            // whether it was booked as 2 or left provisional.
            EXPECT_EQ(count(QStringLiteral("SELECT h.status FROM doc_headers h JOIN ksbimpdoc i ON i.dossierid = h.dossierid "
                                           "AND i.bjnr = h.bjnr AND i.soortdoc = h.soortdoc AND i.dagb = h.dagb AND i.volgnr "
                                           "= h.volgnr WHERE i.doc = ?"),
                            {QLatin1String(row.doc.doc)}),
                      2)
                << "booked definitively: " << results(row.doc.doc).toStdString();
            // The review says what was booked, grid by grid.
            const QString shown = results(row.doc.doc);
            // Takes the expected text apart: "03 100.00" gives grid "03" from the first two
            // characters and "100.00" from the fourth on, which must appear as "Rooster 03:
            // 100.00".
            for (const QString &g : row.grids)
                EXPECT_TRUE(shown.contains(QStringLiteral("Rooster %1: %2").arg(g.left(2), g.mid(3)))) << shown.toStdString();
        }
    }
}
