// The document store as the journals browser uses it: the list reads with their counts,
// a selection's texts as bound patterns, adding with its number and date rules, checking,
// booking one and all (also as a job), undoing, deleting, and the rights and year rules
// of every write.
#include "DocumentServer.h"
#include "Documents.h"
#include "DossierTables.h"
#include "JobInterface.h"
#include "Ledger.h"
#include "ParameterRows.h"
#include "Relations.h"
#include "StandinServer.h"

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
using ksb::standin::Options;
using ksb::standin::StandinServer;

namespace {

// Exercises the document calls through the client proxy against the in-process server and judges
// them by the returned results, the rows a list read gives back and the status column read
// straight from the database. The static helpers build request records, while the others make a
// call or a query and hand back something easy to compare. Tests bring the database into the
// wanted state with SQL before calling, so statement order within a test matters: later
// expectations build on earlier writes. A second fixture hooks the ledger handlers in after the
// document ones, for the rules that depend on centralisation accounts.
class DocumentStore : public DocumentServer {
protected:
    // Builds a request for fiscal year 1. The tests use qry 0 for the plain list, 1 for search
    // mode and 2 for the calls that treat a whole selection at once, such as deleting or booking
    // all.
    static std::unique_ptr<TDOCSel> selection(const char *soortdoc, const char *dagb, int qry = 0)
    {
        auto s = makeRecord<TDOCSel>();
        s->QRYnr = qry;
        s->Bjnr = 1;
        s->SoortDoc = QLatin1String(soortdoc);
        s->Dagb = QLatin1String(dagb);
        return s;
    }
    // The "DOCH" rows of a read as "doc/status" texts, in the server's order.
    QStringList read(TDOCSel &sel, std::unique_ptr<TFDJSONDataSets> *keep = nullptr)
    {
        // The call fills this result next to the data sets it returns, so both have to be looked
        // at: the rows mean nothing when the result reports a failure.
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_DOC_Get(&sel, result);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(result && result->IsSuccess);
        QStringList rows;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("DOCH")) : nullptr;
        for (t->First(); t && !t->Eof(); t->Next())
            rows << t->FieldByName(QStringLiteral("doc")).AsString() + u'/'
                        + t->FieldByName(QStringLiteral("status")).AsString();
        // The sets are handed over last, after the rows have been collected through a pointer
        // obtained from them. A caller who passes keep loses whatever sets it held before.
        if (keep)
            *keep = std::move(sets);
        return rows;
    }
    // Adds a purchase document header to fiscal year 1 and returns the whole result, so that a
    // test can look at a refusal's text as well as at the numbers given out. The kind is fixed to
    // "A", so dagb has to name a purchase journal for the add to succeed.
    std::unique_ptr<TResult> insert(const QString &doc, QDate date, const char *dagb = "AANK")
    {
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QStringLiteral("A");
        h->Dagb = QLatin1String(dagb);
        h->Doc = doc;
        // The four dates get the same day, so a test moves them in or out of the fiscal year
        // together.
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(date);
        return proxy().B_DOC_H_Insert(h.get(), nullptr, false);
    }
    // A definitive booking of the current document ("C") or of a selection ("A") of a
    // purchase journal of fiscal year 1.
    static std::unique_ptr<TDefBoekenPars> bookingOf(const char *allOrCurrent, const char *dagb, int volgnr = -1)
    {
        // The nested selection already exists after makeRecord and is filled in place. With "A"
        // the sequence number keeps its default of -1, as no single document is meant.
        auto pars = makeRecord<TDefBoekenPars>();
        pars->AllOrCurrent = QLatin1String(allOrCurrent);
        pars->DOCSel->Bjnr = 1;
        pars->DOCSel->SoortDoc = QStringLiteral("A");
        pars->DOCSel->Dagb = QLatin1String(dagb);
        pars->DOCSel->Volgnr = volgnr;
        return pars;
    }
    // Reads the status past the proxy, so the answer depends on neither the user's rights nor the
    // list filters. 0 is a new document, 1 a provisional one and 2 a booked one; -1 says there is
    // no such row, which is how a test recognises a deleted document.
    int status(int volgnr, const char *dagb = "AANK")
    {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND dagb = '%1' AND volgnr = %2")
                   .arg(QLatin1String(dagb))
                   .arg(volgnr));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// The store with the dossier's chart and centralisation accounts.
class DocumentStoreWithChart : public DocumentStore {
protected:
    // The base fixture calls this hook at the end of its install, so the ledger handlers join a
    // server that already has the document handlers.
    void installMore(StandinServer &s) override { ksb::standin::installLedger(s); }
};

} // namespace

TEST_F(DocumentStore, ListReadsFilterSortPageAndCount)
{
    // Overview of the purchase journal by number, descending.
    auto sel = selection("A", "AANK");
    // In this order the documents without number come last, because '*' sorts before the digits
    // and the order is descending.
    sel->Sorted = 2;
    std::unique_ptr<TFDJSONDataSets> sets;
    EXPECT_EQ(read(*sel, &sets), (QStringList{"00000006/0", "00000005/1", "00000004/1", "00000003/1", "00000002/2",
                                              "00000001/2", "*SCAN*/0"}));
    // Counts per journal and status over the whole year, the scan count apart.
    auto *counts = sets->GetDataSet(QStringLiteral("COUNTSTATUS"));
    // The values are matched to the three key fields in the order in which those are named. A
    // failed search has to stop the test, since the next line reads the row found here. The three
    // provisional documents are 00000003, 00000004 and 00000005.
    ASSERT_TRUE(counts->Locate(QStringLiteral("soortdoc;dagb;status"), {"A", "AANK", 1}));
    EXPECT_EQ(counts->FieldByName(QStringLiteral("aantal")).AsInteger(), 3);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("COUNTSCAN"))->RecordCount(), 1);
    // The data set has to be there even when it holds no rows.
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("PEPPOLCOUNT"))->RecordCount(), 0);
    // The row carries its relation's line.
    auto *rows = sets->GetDataSet(QStringLiteral("DOCH"));
    ASSERT_TRUE(rows->Locate(QStringLiteral("doc"), QStringLiteral("00000004")));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("kode")).AsString(), QStringLiteral("L"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("klnr")).AsString(), QStringLiteral("000006/000"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("brs")).AsString(), QStringLiteral("440000"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("munt")).AsString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("crbasis")).AsFloat(), 484.0);
    auto header = makeRecord<TDOCh>();
    // Reads from the row on which the Locate above left the data set, so no other positioning may
    // come in between.
    ASSERT_TRUE(header->ReadFromDS(*rows)) << "a list row holds a whole header";
    EXPECT_EQ(header->Comm, QStringLiteral("*KAS KAS:00000002"));
    EXPECT_DOUBLE_EQ(header->Koers, 1.08);

    // One filter to try: set changes a fresh selection and expected lists the rows in descending
    // order of number.
    struct Case {
        const char *name;
        std::function<void(TDOCSel &)> set;
        QStringList expected;
    };
    // Row bounds count from 1 and include both ends: of the seven rows 6, 5, 4, 3, 2, 1 and
    // *SCAN*, rows 4 to 6 are 3, 2 and 1. New documents and scans share status 0, so leaving the
    // scans out is what reduces that case to 00000006. The range 2 to 3 finds the zero-padded
    // numbers. The text with quotes would hold for every row if it became part of the SQL; bound
    // as a value it matches nothing.
    const Case cases[] = {
        {"page 2 of 3", [](TDOCSel &s) { s.RecordsFrom = 4; s.RecordsTo = 6; },
         {"00000003/1", "00000002/2", "00000001/2"}},
        {"provisional only", [](TDOCSel &s) { s.Status = 1; }, {"00000005/1", "00000004/1", "00000003/1"}},
        {"only without number", [](TDOCSel &s) { s.IncludeScan = 2; }, {"*SCAN*/0"}},
        {"no scan documents", [](TDOCSel &s) { s.IncludeScan = 0; s.Status = 0; }, {"00000006/0"}},
        {"number pattern", [](TDOCSel &s) { s.Doc = QStringLiteral("%03"); }, {"00000003/1"}},
        {"number range", [](TDOCSel &s) { s.VanDocNr = QStringLiteral("2"); s.TotDocNr = QStringLiteral("3"); },
         {"00000003/1", "00000002/2"}},
        {"relation", [](TDOCSel &s) { s.Kl = QStringLiteral("L"); s.klnr = QStringLiteral("000002/000"); },
         {"00000002/2"}},
        {"locked", [](TDOCSel &s) { s.LockStatus = 1; }, {"00000005/1"}},
        {"reference text", [](TDOCSel &s) { s.ExtraZoekString = QStringLiteral("%7781%"); }, {"00000004/1"}},
        {"quote stays a literal", [](TDOCSel &s) { s.Ref = QStringLiteral("%' OR '1'='1"); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new selection for each case, so that filters do not add up from one case to the next.
        auto s = selection("A", "AANK");
        s->Sorted = 2;
        c.set(*s);
        EXPECT_EQ(read(*s), c.expected);
    }
    // Search mode: one row per journal line with its comment, over every fiscal year.
    auto search = selection("A", "AANK", 1);
    // -1 stands for no particular fiscal year; the selection helper had set year 1.
    search->Bjnr = -1;
    search->Doc = QStringLiteral("00000003");
    read(*search, &sets);
    // The second read replaced the sets, so the pointer is fetched again from the new ones.
    rows = sets->GetDataSet(QStringLiteral("DOCH"));
    // The document has three journal lines and so gives three rows, where the plain list shows it
    // once.
    ASSERT_EQ(rows->RecordCount(), 3);
    rows->Last();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("comm_d")).AsString(), QStringLiteral("Terug te vorderen BTW"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("lynnr")).AsInteger(), 3);
}

TEST_F(DocumentStore, AddingKeepsNumbersUniqueAndDatesInTheYear)
{
    // Taken from today's date, as the test counts on fiscal year 1 covering the first of June of
    // the current year.
    const QDate inYear(QDate::currentDate().year(), 6, 1);
    // The journal also holds a *SCAN* document, which is passed over as long as there is a
    // numbered one.
    auto last = proxy().B_DOC_H_GetLastDocnr(1, QStringLiteral("A"), QStringLiteral("AANK"));
    EXPECT_EQ(last->Par1, QStringLiteral("00000006"));
    // A journal without documents gives an empty number.
    EXPECT_EQ(proxy().B_DOC_H_GetLastDocnr(1, QStringLiteral("A"), QStringLiteral("AANKCN"))->Par1, QString());

    auto added = insert(QStringLiteral("00000041"), inYear);
    ASSERT_TRUE(added->IsSuccess) << added->ExtMss.toStdString();
    // The sequence number is separate from the document number: seven documents were there, so
    // number 00000041 becomes the eighth.
    EXPECT_EQ(added->DPar1, 8.0);
    EXPECT_TRUE(proxy().B_DOC_H_Exists(1, QStringLiteral("A"), QStringLiteral("AANK"), 8));
    EXPECT_FALSE(proxy().B_DOC_H_Exists(1, QStringLiteral("A"), QStringLiteral("AANK"), 99));
    EXPECT_EQ(proxy().B_DOC_H_GetLastDocnr(1, QStringLiteral("A"), QStringLiteral("AANK"))->Par1,
              QStringLiteral("00000041"));

    auto dup = insert(QStringLiteral("00000041"), inYear);
    EXPECT_FALSE(dup->IsSuccess);
    EXPECT_EQ(dup->ExtMss, QStringLiteral("Documentnummer 00000041 bestaat al in dagboek AANK."));
    // The second of January of the next year falls outside fiscal year 1. Only the start of the
    // message is compared, as the rest is not fixed here.
    auto outside = insert(QStringLiteral("00000050"), QDate(inYear.year() + 1, 1, 2));
    EXPECT_FALSE(outside->IsSuccess);
    EXPECT_TRUE(outside->ExtMss.startsWith(QStringLiteral("De boekingsdatum "))) << outside->ExtMss.toStdString();
    EXPECT_FALSE(insert(QStringLiteral("00000051"), inYear, "NOPE")->IsSuccess);
    // Documents without number may repeat; a header without number gets the next one.
    EXPECT_TRUE(insert(QStringLiteral("*SCAN*"), inYear)->IsSuccess);
    // The number follows from the last accepted one: 41 + 1 = 42, padded to eight digits. The
    // refused 00000050 and 00000051 left no trace, and the scan added just before does not count.
    EXPECT_EQ(insert(QString(), inYear)->Par1, QStringLiteral("00000042"));
    // A journal holding only documents without number names that.
    ASSERT_TRUE(insert(QStringLiteral("*SCAN*"), inYear, "AANKCN")->IsSuccess);
    EXPECT_EQ(proxy().B_DOC_H_GetLastDocnr(1, QStringLiteral("A"), QStringLiteral("AANKCN"))->Par1,
              QStringLiteral("*SCAN*"));
}

TEST_F(DocumentStore, CheckBookUndoAndDelete)
{
    // A new document without lines or relation has critical errors and is not booked.
    auto check = proxy().B_DOC_AV_CheckDocument(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true, true);
    // Success means that the check could be carried out; what it found is in the error counts.
    ASSERT_TRUE(check->IsSuccess);
    EXPECT_EQ(check->xCrErr, 2);
    // Document 3 has no critical errors, which the booking further down relies on.
    EXPECT_EQ(proxy().B_DOC_AV_CheckDocument(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, true, true)->xCrErr, 0);
    // Changing db on this one line, with the other lines left alone, is what puts the bank
    // statement out of balance.
    sql(QStringLiteral("UPDATE doc_lines SET db = 1 WHERE dossierid = 1 AND dagb = 'BANK' AND lynnr = 999999"));
    // An unbalanced statement that no longer covers its balances is never booked.
    auto statement = proxy().B_DOC_FD_CheckDocument(1, QStringLiteral("F"), QStringLiteral("BANK"), 1);
    EXPECT_EQ(statement->xCrErr, 2);
    EXPECT_EQ(statement->xErr, 0);

    auto one = bookingOf("C", "AANK", 3);
    EXPECT_TRUE(proxy().B_DOC_H_DefBoeken(one.get())->IsSuccess);
    EXPECT_EQ(status(3), 2);
    // The same request is used again with another number. Document 6 still has the critical errors
    // found above, so it is refused and keeps status 0.
    one->DOCSel->Volgnr = 6;
    auto refused = proxy().B_DOC_H_DefBoeken(one.get());
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_EQ(status(6), 0);

    // Undo: only a booked document, from 2 to 1.
    EXPECT_FALSE(proxy().B_DOC_H_CanReopen(1, QStringLiteral("A"), QStringLiteral("AANK"), 4)->IsSuccess);
    // Document 3 qualifies because it was booked a few lines up. Asking does not change it, as the
    // undo that follows still finds it booked.
    EXPECT_TRUE(proxy().B_DOC_H_CanReopen(1, QStringLiteral("A"), QStringLiteral("AANK"), 3)->IsSuccess);
    EXPECT_TRUE(proxy().B_DOC_H_Reopen(1, QStringLiteral("A"), QStringLiteral("AANK"), 3)->IsSuccess);
    EXPECT_EQ(status(3), 1);

    // Delete: not a booked document; delete all leaves the booked ones and counts both.
    EXPECT_FALSE(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 1, true)->IsSuccess);
    EXPECT_TRUE(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true)->IsSuccess);
    EXPECT_EQ(status(6), -1);
    auto all = selection("A", "AANK", 2);
    auto deleted = proxy().B_DOC_H_DeleteAll(all.get());
    // Six documents are left after document 6 went. The four deleted are 3, 4, 5 and the scan: 3
    // counts as provisional again after the undo, and the lock on 5 does not keep it. The two
    // booked ones, 1 and 2, are counted as errors.
    EXPECT_EQ(deleted->xGood, 4);
    EXPECT_EQ(deleted->xErr, 2);
    EXPECT_EQ(read(*all), (QStringList{"00000002/2", "00000001/2"}));
}

TEST_F(DocumentStore, BookAllJobBooksTheProvisionalOnesAndReportsWhatWasLeft)
{
    // Raises cr on one line of document 3, so that one of the two provisional sales documents can
    // no longer be booked.
    sql(QStringLiteral("UPDATE doc_lines SET cr = cr + 1 WHERE dossierid = 1 AND dagb = 'VERK' AND volgnr = 3 AND "
                       "lynnr = 2"));
    // Built by hand because bookingOf fixes the kind to purchases, and this job is about a sales
    // journal.
    auto job = makeRecord<TDefBoekenPars>();
    job->AllOrCurrent = QStringLiteral("A");
    job->MSoort = 1;
    job->DOCSel->Bjnr = 1;
    job->DOCSel->SoortDoc = QStringLiteral("V");
    job->DOCSel->Dagb = QStringLiteral("VERK");
    job->DOCSel->QRYnr = 2;
    job->DOCSel->Status = 1;
    ASSERT_TRUE(proxy().S_BS_Add(job.get())->IsSuccess);
    // Adding only queues the job; the work is done here, inside the call, so the statuses can be
    // read right after it. The return value is the number of jobs run.
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 1);
    EXPECT_EQ(status(2, "VERK"), 2);
    EXPECT_EQ(status(3, "VERK"), 1) << "out of balance stays provisional";
    QSqlQuery q(server->storage().db());
    // The job's outcome is stored as JSON in its own row. No filter is needed, as this test queues
    // a single job.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT resultaat FROM agsm")) && q.next());
    const auto result = fromJson<TResult>(q.value(0).toString().toUtf8());
    // One document left behind is enough to make the whole job unsuccessful, although the other
    // one was booked: 1 good and 1 error.
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->xGood, 1);
    EXPECT_EQ(result->xErr, 1);
}

TEST_F(DocumentStore, BookAllJobNeedsTheLevelAndAnOpenYear)
{
    // A job for the provisional purchase documents of the given year, with -1 for every year.
    const auto bookAll = [](int bjnr) {
        auto job = bookingOf("A", "AANK");
        job->MSoort = 1;
        job->DOCSel->Bjnr = bjnr;
        job->DOCSel->QRYnr = 2;
        job->DOCSel->Status = 1;
        return job;
    };
    // Takes the newest job first, since this test queues more than one and the earlier results
    // stay in the table.
    const auto lastResult = [this] {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT resultaat FROM agsm ORDER BY agsmid DESC")) && q.next());
        return fromJson<TResult>(q.value(0).toString().toUtf8());
    };

    // A viewer cannot have documents booked by a job.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    auto refused = proxy().S_BS_Add(bookAll(1).get());
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_EQ(refused->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    // The refused job did not reach the queue, so there is nothing to run.
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 0);
    EXPECT_EQ(status(3), 1);

    // A closed year is refused when the job is offered, and books nothing when it was
    // closed after the job was queued or when the job names every year.
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J'"));
    EXPECT_FALSE(proxy().S_BS_Add(bookAll(1).get())->IsSuccess);
    // Without a particular year the job is accepted, and the closed year is met only when the job
    // runs.
    ASSERT_TRUE(proxy().S_BS_Add(bookAll(-1).get())->IsSuccess);
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 1);
    EXPECT_EQ(status(3), 1);
    auto result = lastResult();
    EXPECT_FALSE(result->IsSuccess);
    EXPECT_EQ(result->xGood, 0);
    EXPECT_GT(result->xErr, 0);
    EXPECT_TRUE(result->ExtMss.contains(QStringLiteral("afgesloten"))) << result->ExtMss.toStdString();

    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'N'"));
    // The year is open while the job is offered and closed before it runs, so the run has to look
    // at the year again.
    ASSERT_TRUE(proxy().S_BS_Add(bookAll(1).get())->IsSuccess);
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J'"));
    EXPECT_EQ(ksb::standin::runPendingJobs(server->storage().db()), 1);
    EXPECT_EQ(status(3), 1);
    EXPECT_FALSE(lastResult()->IsSuccess);
}

TEST_F(DocumentStore, WritesNeedTheLevelAndAnOpenYear)
{
    const QDate inYear(QDate::currentDate().year(), 6, 1);
    const QString tooLow = QStringLiteral("U heeft onvoldoende rechten voor deze actie.");
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_EQ(insert(QStringLiteral("00000070"), inYear)->ExtMss, tooLow);
    EXPECT_EQ(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true)->ExtMss, tooLow);
    // Document 1 is booked and could be undone by its status, which leaves the level as the reason
    // for the refusal.
    EXPECT_EQ(proxy().B_DOC_H_Reopen(1, QStringLiteral("A"), QStringLiteral("AANK"), 1)->ExtMss, tooLow);
    EXPECT_EQ(status(6), 0);
    auto sel = selection("A", "AANK");
    // Still the seven documents of the demo, so the refused add and delete changed nothing.
    EXPECT_EQ(read(*sel).size(), 7) << "a viewer still reads";

    // A closed year: no adds or undo; deletes only for a system administrator.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J'"));
    // Level 3 is enough for these writes in an open year, so what is refused now is refused
    // because of the year.
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    EXPECT_FALSE(insert(QStringLiteral("00000070"), inYear)->IsSuccess);
    EXPECT_FALSE(proxy().B_DOC_H_Reopen(1, QStringLiteral("A"), QStringLiteral("AANK"), 1)->IsSuccess);
    EXPECT_FALSE(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true)->IsSuccess);
    sql(QStringLiteral("UPDATE users SET level = 4 WHERE loginname = 'demo'"));
    EXPECT_TRUE(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true)->IsSuccess);
}

TEST_F(DocumentStoreWithChart, WritesNeedAYearThatCanBeBooked)
{
    const QDate inYear(QDate::currentDate().year(), 6, 1);
    // The starting point: with the ledger handlers installed and the accounts complete, adding
    // works. The refusals below then follow from the one row removed.
    ASSERT_TRUE(insert(QStringLiteral("00000070"), inYear)->IsSuccess) << "every centralisation account is there";

    // A centralisation account missing: the year cannot be booked, as with a closed year.
    sql(QStringLiteral("DELETE FROM bjpm1 WHERE dossierid = 1 AND bjnr = 1 AND nr = 1"));
    // Level 3 and not 4, because a system administrator may still delete in such a year, as the
    // last step shows.
    sql(QStringLiteral("UPDATE users SET level = 3 WHERE loginname = 'demo'"));
    const auto added = insert(QStringLiteral("00000071"), inYear);
    EXPECT_FALSE(added->IsSuccess);
    EXPECT_TRUE(added->ExtMss.contains(QStringLiteral("Centralisatierekeningen"))) << added->ExtMss.toStdString();
    // Document 3 is free of critical errors and can be booked in the plain fixture, so the year is
    // what stops it here.
    auto one = bookingOf("C", "AANK", 3);
    EXPECT_FALSE(proxy().B_DOC_H_DefBoeken(one.get())->IsSuccess);
    EXPECT_EQ(status(3), 1);
    EXPECT_FALSE(proxy().B_DOC_H_Reopen(1, QStringLiteral("A"), QStringLiteral("AANK"), 1)->IsSuccess);
    EXPECT_EQ(status(1), 2);
    EXPECT_FALSE(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true)->IsSuccess);
    EXPECT_EQ(status(6), 0);
    sql(QStringLiteral("UPDATE users SET level = 4 WHERE loginname = 'demo'"));
    // The same exception as for a closed year: the document that level 3 could not delete goes at
    // level 4.
    EXPECT_TRUE(proxy().B_DOC_H_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"), 6, true)->IsSuccess);
}
