// The VAT documents of the hub on the stand-in: the duty rows of the open dossier only,
// the four lists of a range, the status rules of a return, the removals, and the jobs
// that make a return and its settlement and send a return to the accountant.
#include "DocumentServer.h"
#include "JobInterface.h"
#include "StandinServer.h"
#include "VatDocuments.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ksb::datasnap;

namespace {

// Gives the day as a Delphi-style date number, in which one day counts as 1. The results can
// therefore be bound to a column, passed as a period bound or compared directly with a stored
// value.
double day(int y, int m, int d)
{
    return ksb::rtl::dateToDateTime(QDate(y, m, d));
}

// Every test drives the server through proxy() and looks behind it with SQL on the same database.
// A check can therefore compare what a call reports with what it stored, and a test can set up
// states that the calls refuse to make.
class VatDocuments : public DocumentServer {
protected:
    void installMore(ksb::standin::StandinServer &s) override { ksb::standin::installVatDocuments(s); }

    QString scalar(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << statement.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    void setLevel(int level) { scalar(QStringLiteral("UPDATE users SET level = ? WHERE loginname = 'demo'"), {level}); }
    // Submits a job and lets the runner complete it; gives the job's result.
    std::unique_ptr<TResult> runJob(TRPars &pars)
    {
        // Set here for every job, so a caller fills in only RNr. The same parameter object may be
        // submitted again, which the tests use to ask for a second document of one period.
        pars.MSoort = 1;
        auto added = proxy().S_BS_Add(&pars);
        // A refused submission comes back in the same form as a failed job. A caller that expects
        // failure does not learn which of the two it was.
        if (!added->IsSuccess)
            return added;
        // The pending jobs must run before the select below, which reads the result the runner
        // stored as JSON in the job's own row. On a successful submission xGood is that row's id.
        ksb::standin::runPendingJobs(server->storage().db());
        return fromJson<TResult>(
            scalar(QStringLiteral("SELECT resultaat FROM agsm WHERE agsmid = ?"), {added->xGood}).toUtf8());
    }
    // The rows of one list of B_BTW_GetAll as "jaar/kw status" (listings "jaar/kl status").
    QStringList documents(const char *list, double van, double tot)
    {
        auto sets = proxy().B_BTW_GetAll(van, tot);
        QStringList out;
        auto *t = sets ? sets->GetDataSet(QLatin1String(list)) : nullptr;
        EXPECT_TRUE(t);
        // Returns and settlements carry a period in kw and listings a kl instead. FindField gives
        // null for a missing column, so it can probe for kw before FieldByName reads it. A
        // first-quarter settlement of 2030 with status 0 becomes "2030/31 0".
        for (t->First(); t && !t->Eof(); t->Next())
            out << QStringLiteral("%1/%2 %3")
                       .arg(t->FieldByName(QStringLiteral("jaar")).AsString(),
                            t->FindField(QStringLiteral("kw")) ? t->FieldByName(QStringLiteral("kw")).AsString()
                                                               : t->FieldByName(QStringLiteral("kl")).AsString(),
                            t->FieldByName(QStringLiteral("status")).AsString());
        return out;
    }
    // A document of 2030 with one VAT grid amount.
    void document(int volgnr, int status, const QDate &bdatum, const char *rooster, double bbasis)
    {
        // The grid row below repeats the header's key of dossier, bjnr, soortdoc, dagb and volgnr,
        // which ties the amount to this document. Status and date stand only in the header, so a
        // job that selects on them has to go through it.
        scalar(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, bdatum) VALUES "
                              "(1, 1, 'V', 'VERK', ?, ?, ?)"),
               {volgnr, status, ksb::rtl::dateToDateTime(bdatum)});
        scalar(QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, rooster, bdoc, "
                              "bbasis) VALUES (1, 1, 'V', 'VERK', ?, 1, ?, ?, ?)"),
               {volgnr, QLatin1String(rooster), bbasis, bbasis});
    }

    // The tests on the demo's own returns and sales ask for the current year, while documents
    // added by a test are mostly put in 2030, away from the demo rows.
    const int year = QDate::currentDate().year();
};

// The steps build on each other: each refused insert must leave the periods untouched, or the
// later checks on the end date and the row count fail.
TEST_F(VatDocuments, DutyRowsOfTheOpenDossierOnly)
{
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_BTW_Interval_Get(day(year, 1, 1), day(year, 12, 31), r);
    ASSERT_TRUE(r && r->IsSuccess);
    auto *t = sets->GetDataSet(QStringLiteral("BTW"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->RecordCount(), 1);
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("BTWA")).AsInteger(), 2);

    EXPECT_FALSE(proxy().CL_DOS_BTW_Insert(2, 1, 0, 1, 0, day(2100, 1, 1), day(2100, 12, 31))->IsSuccess)
        << "another dossier";
    // Differs from the accepted insert below only in the fourth argument, 3 instead of 1, so the
    // refusal can only come from that value.
    EXPECT_FALSE(proxy().CL_DOS_BTW_Insert(1, 1, 0, 3, 0, day(2050, 1, 1), day(2099, 12, 31))->IsSuccess)
        << "no such interval";
    auto added = proxy().CL_DOS_BTW_Insert(1, 1, 0, 1, 0, day(2050, 1, 1), day(2099, 12, 31));
    ASSERT_TRUE(added->IsSuccess) << added->ExtMss.toStdString();
    // A new period cuts off the one before it: a start on 1 January 2050 moves the end of row 1 to
    // 31 December 2049, so the two do not overlap.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tot FROM cl_dos_btw WHERE dossierid = 1 AND volgnr = 1")).toDouble(),
              day(2049, 12, 31))
        << "the demo row ends the day before";
    // The start in 2040 lies before the 2050 row that was just added. New periods go only at the
    // end, so this one is refused rather than fitted in between.
    EXPECT_FALSE(proxy().CL_DOS_BTW_Insert(1, 1, 0, 1, 0, day(2040, 1, 1), day(2099, 12, 31))->IsSuccess)
        << "a later period exists";
    // The row exists but is addressed through dossier 2. The next line deletes the same row
    // through dossier 1, which shows that the dossier alone made the difference.
    EXPECT_FALSE(proxy().CL_DOS_BTW_Delete(2, added->xGood)->IsSuccess);
    EXPECT_TRUE(proxy().CL_DOS_BTW_Delete(1, added->xGood)->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cl_dos_btw WHERE dossierid = 1")), QStringLiteral("1"));
}

TEST_F(VatDocuments, ReturnStatusRules)
{
    // Demo: return 1 (June) made, return 2 (fourth quarter) checked.
    scalar(QStringLiteral("UPDATE btwah SET voorlopig = 'J' WHERE volgnr = 1"));
    // The cases run in order on the same two rows, so each starts from the status the previous one
    // left. Return 2 goes from 1 to 2 once it has a file and then stays there; return 1 goes from
    // 0 to 1 and back to 0. A refused case expects the old status in stored, and moving a case
    // changes what the later ones test.
    const struct {
        const char *name;
        int volgnr, status;
        const char *file;
        bool ok;
        int stored;
    } cases[] = {
        {"approve a made return", 1, 1, "", true, 1},
        {"exported needs a file", 2, 2, "", false, 1},
        {"a provisional return is not exported", 1, 2, "x.xml", false, 1},
        {"exported with its file", 2, 2, "q4.xml", true, 2},
        {"no way back from exported", 2, 0, "", false, 2},
        {"sent only by the upload", 2, 3, "", false, 2},
        {"set back to made after a failed check", 1, 0, "", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The reply and the stored status are checked separately, so a call that reports a refusal
        // but writes all the same is caught.
        EXPECT_EQ(proxy().B_BTWA_Update(c.volgnr, c.status, QLatin1String(c.file))->IsSuccess, c.ok);
        EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM btwah WHERE volgnr = ?"), {c.volgnr}).toInt(), c.stored);
    }
    // The refused calls after the export passed an empty file name; the name stored with the
    // export must survive them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bbestand FROM btwah WHERE volgnr = 2")), QStringLiteral("q4.xml"));

    // The case table left return 2 at status 2 and return 1 at 0, which is why the same call is
    // refused for one and accepted for the other.
    EXPECT_FALSE(proxy().B_BTWA_MaakNIHIL(2)->IsSuccess) << "only a made return";
    ASSERT_TRUE(proxy().B_BTWA_MaakNIHIL(1)->IsSuccess);
    // The period number is a month from 1 to 12 or 30 plus the quarter, so June is 6 and the
    // fourth quarter 34.
    const QStringList returns = documents("BTWA", day(year, 1, 1), day(year, 12, 31));
    EXPECT_EQ(returns, (QStringList{QStringLiteral("%1/6 0").arg(year), QStringLiteral("%1/34 2").arg(year)}));
    auto sets = proxy().B_BTW_GetAll(day(year, 6, 1), day(year, 6, 30));
    auto *t = sets->GetDataSet(QStringLiteral("BTWA"));
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("isnihil")).AsString(), QStringLiteral("71"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("voorlopig")).AsString(), QStringLiteral("J"));

    // Deleting a return takes its grid rows in btwad along, and deleting it a second time is a
    // failure rather than an empty success.
    ASSERT_TRUE(proxy().B_BTWA_Delete(1)->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM btwad WHERE volgnr = 1")), QStringLiteral("0"));
    EXPECT_FALSE(proxy().B_BTWA_Delete(1)->IsSuccess) << "gone";
}

TEST_F(VatDocuments, JobsMakeAReturnItsSettlementAndSendIt)
{
    // Only document 901 may count in the first-quarter return. Including the provisional 902 would
    // give 1500 instead of 1000, and including April's 903 would give 1070.
    document(901, 2, QDate(2030, 2, 10), "71", 1000);
    document(902, 1, QDate(2030, 3, 10), "71", 500);
    document(903, 2, QDate(2030, 4, 10), "71", 70); // another quarter

    // Only the definitively booked documents for Status 2.
    auto ret = TBTWAangifteNieuw::Create(1, 2030, 31, 2, 0, false);
    // Each kind of job goes with its own RNr in these tests: 3500 for a return, 3510 for an IC
    // listing, 3520 for a client listing, 3530 for a settlement and 3550 for an upload.
    ret->RNr = 3500;
    auto r = runJob(*ret);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    const QString volgnr = scalar(QStringLiteral("SELECT volgnr FROM btwah WHERE jaar = 2030 AND kw = 31"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT bbasis FROM btwad WHERE volgnr = ? AND rooster = '71'"), {volgnr}).toDouble(),
              1000);
    EXPECT_FALSE(runJob(*ret)->IsSuccess) << "the period has its return";
    // February lies inside the quarter that already has a return, yet its own return is accepted:
    // a period counts as taken only for the same year and kw. The sum is 1000 again because 902 is
    // dated in March.
    auto all = TBTWAangifteNieuw::Create(1, 2030, 2, 0, 0, false);
    all->RNr = 3500;
    ASSERT_TRUE(runJob(*all)->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bbasis FROM btwad d JOIN btwah h ON h.volgnr = d.volgnr AND h.dossierid = "
                                    "d.dossierid WHERE h.jaar = 2030 AND h.kw = 2 AND d.rooster = '71'"))
                  .toDouble(),
              1000);

    auto settlement = TBTWAfrekeningNieuw::Create(1, 2030, 31, 0, false);
    settlement->RNr = 3530;
    ASSERT_TRUE(runJob(*settlement)->IsSuccess);
    // Grid 71 of the settlement repeats the 1000 of the return for the same period, so the return
    // has to be made first.
    auto afr = proxy().B_BTWAF_Get2(2030, 31);
    EXPECT_EQ(afr->Jaar, 2030);
    EXPECT_EQ(afr->A71, 1000);
    // The third quarter has no return to settle. The list checked next must still hold only the
    // first quarter, so the failed job may not leave a settlement behind.
    auto noReturn = TBTWAfrekeningNieuw::Create(1, 2030, 33, 0, false);
    noReturn->RNr = 3530;
    EXPECT_FALSE(runJob(*noReturn)->IsSuccess);
    EXPECT_EQ(documents("BTWAF", day(2030, 1, 1), day(2030, 12, 31)), QStringList{QStringLiteral("2030/31 0")});
    afr->Status = 1;
    afr->Restit = QStringLiteral("J");
    ASSERT_TRUE(proxy().B_BTWAF_Update(afr.get())->IsSuccess);
    EXPECT_EQ(proxy().B_BTWAF_Get2(2030, 31)->Restit, QStringLiteral("J"));

    // Sending needs a checked return.
    auto upload = TUploadBTWPars::Create(2, volgnr.toInt(), 2030, 31, false, QStringLiteral("K"));
    upload->RNr = 3550;
    // The same upload parameters fail while the return is unchecked and succeed once its status is
    // 1. The upload itself then moves the return to status 3, which B_BTWA_Update refuses to set.
    EXPECT_FALSE(runJob(*upload)->IsSuccess);
    ASSERT_TRUE(proxy().B_BTWA_Update(volgnr.toInt(), 1, QString())->IsSuccess);
    ASSERT_TRUE(runJob(*upload)->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM btwah WHERE volgnr = ?"), {volgnr}), QStringLiteral("3"));
    // After the removal the read still returns an object, with Jaar 0. That zero, not a null
    // pointer, tells that the period has no settlement.
    ASSERT_TRUE(proxy().B_BTWAF_Verwijderen(2030, 31)->IsSuccess);
    EXPECT_EQ(proxy().B_BTWAF_Get2(2030, 31)->Jaar, 0);
}

TEST_F(VatDocuments, ListingJobsTakeTheRelationsThatCountOnce)
{
    // The demo's booked sales of the year: 1,500.00 to one customer and less to two others.
    auto listing = TBTWListingNieuw::Create(year, QLatin1Char('K'), false, true, 1000, QString(), 0, false);
    listing->RNr = 3520;
    auto r = runJob(*listing);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // The lambda runs on the spot and checks each row while collecting its amount. With no rows
    // these checks would pass unseen, so the list must also be non-empty.
    const QStringList amounts = [&] {
        QStringList out;
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT omzet, btwnr FROM btwld WHERE dossierid = 1 AND jaar = ? AND kl = 'K'"));
        q.addBindValue(year);
        q.exec();
        while (q.next()) {
            EXPECT_GE(q.value(0).toDouble(), 1000);
            EXPECT_TRUE(q.value(1).toString().startsWith(QLatin1String("BE")));
            out << q.value(0).toString();
        }
        return out;
    }();
    EXPECT_FALSE(amounts.isEmpty());
    EXPECT_FALSE(runJob(*listing)->IsSuccess) << "the year has its listing";

    auto ic = TICListingNieuw::Create(QStringLiteral("IC-Listing : Januari"), 2030, 1, 0, true);
    ic->RNr = 3510;
    ASSERT_TRUE(runJob(*ic)->IsSuccess);
    // The last argument of Create, true here, ends up as 'J' in voorlopig, and the description is
    // stored as given.
    EXPECT_EQ(scalar(QStringLiteral("SELECT oms || '/' || voorlopig FROM iclh WHERE jaar = 2030 AND kw = 1")),
              QStringLiteral("IC-Listing : Januari/J"));
    EXPECT_FALSE(runJob(*ic)->IsSuccess);
}

TEST_F(VatDocuments, AnIcListingTotalsItsCustomersSalesInEurosLessTheirCreditNotes)
{
    // A French customer in February 2030: an invoice of 1000.00, one of 500.00 pounds at
    // 1.17, and a credit note of 200.00.
    scalar(QStringLiteral("INSERT INTO dosadr (dossierid, kl, klnr, naam1, isoland, btwnr) VALUES "
                          "(1, 'K', '000900/000', 'Société Lumière', 'FR', 'FR40303265045')"));
    // In euros the documents come to 1000 + 500 × 1.17 − 200 = 1385. Ignoring the rate would give
    // 1300, and adding the credit note would give 1785. Its amount is stored as a positive 200, so
    // only its type and grid mark it as a deduction.
    const struct {
        int volgnr;
        const char *fc;
        double totaal, koers;
    } docs[] = {{901, "F", 1000, 1}, {902, "F", 500, 1.17}, {903, "C", 200, 1}};
    for (const auto &d : docs) {
        scalar(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, bdatum, fc, klnr, "
                              "totaal, btw, koers) VALUES (1, 1, 'V', 'VERK', ?, 2, ?, ?, '000900/000', ?, 0, ?)"),
               {d.volgnr, day(2030, 2, 10), QLatin1String(d.fc), d.totaal, d.koers});
        // Supplies to another member state in grid 46, their credit notes in 48.
        scalar(QStringLiteral("INSERT INTO doc_grids (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, rooster, bdoc, "
                              "bbasis) VALUES (1, 1, 'V', 'VERK', ?, 2, ?, ?, ?)"),
               {d.volgnr, *d.fc == 'C' ? QStringLiteral("48") : QStringLiteral("46"), d.totaal, d.totaal * d.koers});
    }
    auto ic = TICListingNieuw::Create(QStringLiteral("IC-Listing : Februari"), 2030, 2, 0, false);
    ic->RNr = 3510;
    ASSERT_TRUE(runJob(*ic)->IsSuccess);
    EXPECT_EQ(scalar(QStringLiteral("SELECT d.bedrag FROM icld d JOIN iclh h ON h.dossierid = d.dossierid AND h.volgnr = "
                                    "d.volgnr WHERE h.jaar = 2030 AND h.kw = 2 AND d.klnr = '000900/000'"))
                  .toDouble(),
              1385.0);
}

TEST_F(VatDocuments, CentralisationOnlyOfAnExportedReturnInAMiscellaneousJournalOfAnOpenYear)
{
    // The last argument stays false for every booking of this test, which is why the resulting
    // document is expected at status 1.
    const auto book = [&](int volgnr, const char *dagb, double datum) {
        return proxy().B_BTWA_BTWCentralisatie(volgnr, QLatin1String(dagb), QStringLiteral("BTW"), datum, false);
    };
    // The fourth quarter's VAT due and deductible.
    scalar(QStringLiteral("INSERT OR REPLACE INTO btwad (dossierid, volgnr, rooster, bbasis, manmod) VALUES "
                          "(1, 2, '54', 420, 'N'), (1, 2, '59', 840, 'N')"));
    EXPECT_FALSE(book(2, "DIV", day(year, 12, 31))->IsSuccess) << "only checked";
    // Set by SQL because B_BTWA_Update does not accept status 3. From here on each refused call
    // differs from the successful one in a single argument, first the journal and then the date.
    scalar(QStringLiteral("UPDATE btwah SET status = 3 WHERE volgnr = 2"));
    EXPECT_FALSE(book(2, "VERK", day(year, 12, 31))->IsSuccess) << "not a miscellaneous journal";
    EXPECT_FALSE(book(2, "DIV", day(year - 1, 12, 31))->IsSuccess) << "the previous year is closed";
    auto r = book(2, "DIV", day(year, 12, 31));
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_EQ(r->DPar1, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM doc_headers WHERE soortdoc = 'D' AND dagb = 'DIV' AND volgnr = ?"),
                     {r->xGood}),
              QStringLiteral("1"))
        << "provisional unless asked";
}

TEST_F(VatDocuments, AViewerChangesNothing)
{
    setLevel(1);
    EXPECT_FALSE(proxy().B_BTWA_Update(1, 1, QString())->IsSuccess);
    EXPECT_FALSE(proxy().B_BTWA_Delete(1)->IsSuccess);
    EXPECT_FALSE(proxy().B_BTWA_MaakNIHIL(1)->IsSuccess);
    EXPECT_FALSE(proxy().CL_DOS_BTW_Delete(1, 1)->IsSuccess);
    // Puts the return in a state that can be centralised, so that the refusal has to come from the
    // user's level. The exact message checked below confirms it.
    scalar(QStringLiteral("UPDATE btwah SET status = 2 WHERE volgnr = 2"));
    const auto booked = proxy().B_BTWA_BTWCentralisatie(2, QStringLiteral("DIV"), QStringLiteral("x"),
                                                         day(year, 12, 31), true);
    EXPECT_FALSE(booked->IsSuccess);
    EXPECT_EQ(booked->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    auto ret = TBTWAangifteNieuw::Create(1, 2030, 31, 0, 0, false);
    ret->RNr = 3500;
    EXPECT_FALSE(runJob(*ret)->IsSuccess);
    // The refusals above must also have left the data alone: both demo returns and the one duty
    // row are still there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM btwah")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cl_dos_btw")), QStringLiteral("1"));
    // Reading stays open to a viewer, of the open dossier only.
    EXPECT_EQ(documents("BTWA", day(year, 1, 1), day(year, 12, 31)).size(), 2);
    // The second call reuses r. It has to replace the success of the first one, or the last
    // expectation fails.
    for (const char *table : {"KSBBTWLH", "KSBICLh", "KSBBTWAF"}) {
        std::unique_ptr<TResult> r;
        proxy().D_Open_aTBL(QLatin1String(table), QStringLiteral("*"), QStringLiteral("jaar > 0"), QString(), -1, -1, r);
        EXPECT_TRUE(r && r->IsSuccess) << table;
        proxy().D_Open_aTBL(QLatin1String(table), QStringLiteral("*"), QStringLiteral("dossierid = 2"), QString(), -1, -1, r);
        EXPECT_FALSE(r && r->IsSuccess) << table;
    }
}

} // namespace
