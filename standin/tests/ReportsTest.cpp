// The reports of the report jobs against the demo dossier: queued as the windows queue
// them, fetched from the report archive and read back with Qt Pdf; and the jobs that fail
// with their reason and leave nothing in the archive.
#include "ApplicationServer.h"
#include "Assets.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "PdfText.h"
#include "ReportWriter.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "DosServerMethods.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace {

using ksb::standin::reportAmount;
using ksb::standin::reportDate;

// Fixture for the report jobs. A test builds a parameter record with one of the builders, passes
// it to run(), and compares the text of the archived PDF with what the matching server method or a
// direct query answers on the same database. Expected amounts are computed from those rows and
// formatted with reportAmount, so apart from a few rows the tests add themselves they don't depend
// on fixed demo figures. Status 3 stands for a job that left a report, 99 for one that failed with
// a reason in errorlog.
class Reports : public DemoStandinTest {
protected:
    // Puts the application server's methods on the test server. AssetReports overrides this again
    // and calls it first, so whatever is added here also reaches the asset tests.
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }

    // Runs one statement directly on the server's database, next to the jobs. The values are bound
    // by position, so their order must be that of the question marks in the text. A failing
    // statement is reported with its SQL but doesn't stop the test; the caller then gets a query
    // whose next() answers false. The returned query is still open, which is why callers finish()
    // a SELECT they have read only partly before they queue a job.
    QSqlQuery sql(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(text);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << text.toStdString();
        return q;
    }

    // Number of archived reports, or -1 when the count can't be read. Tests take it before and
    // after a job that must fail: equal counts show that the job archived nothing.
    int reportCount()
    {
        QSqlQuery q = sql(QStringLiteral("SELECT COUNT(*) FROM rapporten"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    // What one job left behind. The defaults describe a job that never got far: run() returns
    // early with whatever is filled in so far, so a status of 99 with empty text and no pages is
    // the normal result of a failed job, and -1 means that the job wasn't queued or its row wasn't
    // found.
    struct Outcome {
        int status = -1;
        QString errorlog;
        QString text; // the archived report's text, empty when none was archived
        QString words; // the text with its line breaks and spaces as single spaces
        int pages = 0;
        QStringList pageTexts;
    };

    // Queues the job as a window does, lets the runner complete it and reads what it left.
    Outcome run(TRPars &pars)
    {
        // Filled step by step, so that each early return below hands back what is known up to
        // there.
        Outcome o;
        // The answer's xGood carries the id of the new job. It is the link to the rest of the
        // method: the row in agsm is read by it and the archived file is recognised by it.
        const auto added = proxy().S_BS_Add(&pars);
        EXPECT_TRUE(added && added->IsSuccess) << (added ? added->ExtMss.toStdString() : std::string());
        if (!added || !added->IsSuccess)
            return o;
        // Runs the queue inside this call, so the status can be read on the next line without
        // waiting or polling.
        ksb::standin::runPendingJobs(server->storage().db());
        QSqlQuery job = sql(QStringLiteral("SELECT status, errorlog FROM agsm WHERE agsmid = ?"), {added->xGood});
        if (!job.next())
            return o;
        // Copied out before the archive is looked up, because a failed job has no archived file
        // and leaves the method at the next check; its status and reason must be in the outcome by
        // then.
        o.status = job.value(0).toInt();
        o.errorlog = job.value(1).toString();
        job.finish();
        // The archive is searched by the end of the file name, which holds the job's id: job 12
        // looks for a name ending in 12.pdf. In the pattern only %1 is a place marker for arg();
        // the leading % is followed by no digit, so it stays and works as the wildcard of LIKE.
        QSqlQuery archived = sql(QStringLiteral("SELECT volgnr FROM rapporten WHERE fname LIKE ?"),
                                 {QStringLiteral("%_%1.pdf").arg(added->xGood)});
        // No row is the expected way out for a job that failed. The outcome then keeps its status
        // and reason, with empty texts and zero pages.
        if (!archived.next())
            return o;
        const int volgnr = archived.value(0).toInt();
        archived.finish();
        // Fetched as the report window fetches it.
        TDOSServerMethodsClient dos(&connection, false);
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream;
        // The report comes back as a stream and not from the archive table directly, so the test
        // also covers the path by which a client gets its file. Without a stream there is nothing
        // to parse, and the outcome goes back with only its status and reason.
        const auto r = dos.D_GetRapportFile(volgnr, QStringLiteral("demo"), size, stream);
        EXPECT_TRUE(r && r->IsSuccess && stream);
        if (!stream)
            return o;
        // The PDF is loaded from a path, so the bytes go through a temporary file. The directory
        // is removed when tmp is destroyed; pdf is declared later and therefore destroyed earlier,
        // so the document is gone before its file is.
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("rapport.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Read once into memory, since the same bytes may be written a second time below and a
        // stream that has been read to its end gives nothing more.
        const QByteArray bytes = stream->readAll();
        file.write(bytes);
        // Closing flushes the buffered bytes to disk. Loading the path before this could find a
        // file that is cut short.
        file.close();
        // Kept to be looked at, as the report archive shows it.
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
            QFile kept(QDir(out).filePath(QStringLiteral("report-%1-%2.pdf").arg(pars.RNr).arg(added->xGood)));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(bytes);
        }
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(path), QPdfDocument::Error::None);
        o.pages = pdf.pageCount();
        // The text is kept per page as well as joined, because the test of page breaks must know
        // on which page a heading stands.
        for (int page = 0; page < pdf.pageCount(); ++page)
            o.pageTexts << pdf.getAllText(page).text();
        o.text = o.pageTexts.join(u'\n') + u'\n';
        // simplified() turns each run of line breaks and spaces into one space. A total row whose
        // cells lie apart on the page then reads as one string such as "Totaal 100,00 21,00
        // 121,00", and that is the form in which the tests look for whole rows. Checks that depend
        // on line ends must use text instead.
        o.words = o.text.simplified();
        return o;
    }

    // A journal print of the browser's selection: one page of rows selected, as the browser
    // shows it, and the print options of its dialog.
    std::unique_ptr<TAfdrDagbPars> journalJob(int rnr, const QString &soortdoc, const QString &dagb)
    {
        auto pars = ksb::datasnap::makeRecord<TAfdrDagbPars>();
        pars->DocSel->Bjnr = 1;
        pars->DocSel->SoortDoc = soortdoc;
        pars->DocSel->Dagb = dagb;
        // The selection names rows 1 to 2 only, like a browser that shows one small page. The
        // print must not stop there: the journal test first makes sure that the journal has more
        // than two documents and then expects all of them.
        pars->DocSel->QRYnr = 0;
        pars->DocSel->RecordsFrom = 1;
        pars->DocSel->RecordsTo = 2;
        pars->RNaam = QStringLiteral("Verkopen");
        pars->RDossierOms = QStringLiteral("Demo BV");
        pars->RToestand = QStringLiteral("voorlopig");
        pars->RDatum = QStringLiteral("18/12/2026 10:00:00");
        pars->RSoort = 5;
        pars->MSoort = 0;
        pars->RNr = rnr;
        pars->Par1S = QStringLiteral("EUR");
        pars->Dagboek = dagb;
        pars->FormatB = QStringLiteral("#,##0.00");
        return pars;
    }

    // The journal of the demo's first fiscal year with the most documents.
    std::pair<QString, QString> busiestJournal()
    {
        QSqlQuery q = sql(QStringLiteral("SELECT soortdoc, dagb FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 "
                                         "GROUP BY soortdoc, dagb ORDER BY soortdoc <> 'V', COUNT(*) DESC, dagb LIMIT 1"));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // can't be used in a function that returns one. The other value-returning helpers follow
        // the same rule, and their callers assert where it matters.
        EXPECT_TRUE(q.next());
        return {q.value(0).toString(), q.value(1).toString()};
    }

    // The browser's rows of the whole journal, as B_DOC_Get answers them.
    auto browserRows(const QString &soortdoc, const QString &dagb)
    {
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        sel->Bjnr = 1;
        sel->SoortDoc = soortdoc;
        sel->Dagb = dagb;
        // Here the query number is 2, while journalJob sends 0 with a range of rows. The print and
        // this list are thus asked for in different ways and must still name the same documents.
        sel->QRYnr = 2;
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_DOC_Get(sel.get(), result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        return sets;
    }

    // The first fiscal year's dates, as the history windows and report dialogs preset them.
    std::pair<double, double> yearDates()
    {
        QSqlQuery q = sql(QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = 1 AND nr = 1"));
        EXPECT_TRUE(q.next());
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }

    // The account of the first fiscal year with the most booking lines, beside `other`.
    QString busiestAccount(const QString &like = QStringLiteral("%"))
    {
        QSqlQuery q = sql(QStringLiteral("SELECT brs FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND brs LIKE ? "
                                         "GROUP BY brs ORDER BY COUNT(*) DESC, brs LIMIT 1"),
                          {like});
        EXPECT_TRUE(q.next());
        return q.value(0).toString().trimmed();
    }

    // A history job of the ledger window's dialog, on the open fiscal year.
    template <class Pars>
    std::unique_ptr<Pars> historyJob(int rnr, const QString &naam, const QString &brs)
    {
        auto job = ksb::datasnap::makeRecord<Pars>();
        // Called before the fields are filled, so that none of the values below can be overwritten
        // by it.
        job->Initialiseren();
        job->RNr = rnr;
        job->RNaam = naam;
        job->RSoort = 1;
        job->RDossierOms = QStringLiteral("Demo BV");
        job->RToestand = QStringLiteral("31/12");
        job->RefBjnr = 1;
        job->Brs = brs;
        job->Sel = QStringLiteral("%");
        job->Locked = true;
        // With 0 the report covers the one account in Brs. The history test sets it to 1 to go by
        // the pattern in Sel instead.
        job->SoortSel = 0;
        job->DocStatus = 1;
        // std::tie assigns both halves of the pair in one statement, so the two dates come from
        // the same fiscal year row.
        std::tie(job->VanDatum, job->TotDatum) = yearDates();
        job->FormatB = QStringLiteral("#,##0.00");
        return job;
    }

    // One booking line of `brs` on a document of the first fiscal year: its key.
    QVariantList linesOf(const QString &brs, int count)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2 FROM doc_lines WHERE "
                                         "dossierid = 1 AND bjnr = 1 AND brs = ? ORDER BY volgnr, lynnr, lynnr2 LIMIT ?"),
                          {brs, count});
        // Each key is wrapped in a QVariant of its own. Streaming a bare QVariantList into the
        // list would append its six values one by one, and two keys would become twelve loose
        // entries.
        QVariantList keys;
        while (q.next())
            keys << QVariant(QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
        EXPECT_EQ(keys.size(), count);
        return keys;
    }
};

// Compares the history report with the history window in three matching states, and then for a
// whole range of accounts. The lines, their sums and the counts in the total rows come from the
// window's answer, so a difference in how the two select lines shows up here.
TEST_F(Reports, TheAccountHistoryHoldsTheHistoryWindowsLinesPerAccount)
{
    const QString brs = busiestAccount();
    const auto [van, tot] = yearDates();
    // What the history window lists for the account with the same options.
    auto windowRows = [&](const QString &account, const QString &afp) {
        auto sel = ksb::datasnap::makeRecord<THT2Sel>();
        sel->Soort = 0;
        sel->Brs = account;
        sel->SoortDoc = QStringLiteral("AVFD");
        sel->Status = -1;
        sel->Afp = afp;
        sel->VanDatum = van;
        sel->TotDatum = tot;
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_HT2_Get(sel.get(), result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        // The rows are copied into a table that the caller owns. The set they come from is local
        // to the lambda, and a pointer into it would be of no use after the return. The structure
        // has to be copied and the table opened before rows can be appended.
        auto out = std::make_unique<ksb::memtable::TFDMemTable>();
        out->CopyStructure(*sets->GetDataSet(QStringLiteral("QRY")));
        out->Open();
        out->AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        return out;
    };
    // Pairs the report's way of naming a matching state with the window's: AfpStatus 0, 1 and 2 go
    // with an empty filter, "J" and "N". A wrong pair would compare two different sets of lines.
    struct Case {
        const char *name;
        int afpStatus;
        const char *afp; // the window's matching filter
        int layout;
    };
    for (const Case &c : {Case{"every line", 0, "", 0}, Case{"only matched, across", 1, "J", 1},
                          Case{"only open", 2, "N", 0}}) {
        SCOPED_TRACE(c.name);
        const auto rows = windowRows(brs, QLatin1String(c.afp));
        auto job = historyJob<TAfdrukHTARPars>(2052, QStringLiteral("Historiek Grootboek"), brs);
        job->AfpStatus = c.afpStatus;
        job->Layout = c.layout;
        const Outcome o = run(*job);
        // The demo data may hold no line in one of the matching states. The report must then fail
        // with its reason instead of printing an empty list, and the rest of the loop has nothing
        // to compare.
        if (rows->RecordCount() == 0) {
            EXPECT_EQ(o.status, 99);
            EXPECT_TRUE(o.errorlog.contains(QStringLiteral("Er zijn geen boekingen"))) << o.errorlog.toStdString();
            continue;
        }
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Historiek Grootboek")));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Periode : %1 - %2").arg(reportDate(van), reportDate(tot))));
        double debit = 0, credit = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString doc = rows->FieldByName(QStringLiteral("doc")).AsString().trimmed();
            // Rows marked *SCAN* carry no document number to look for. Their amounts still count
            // in the sums below, since the report's totals include them.
            if (doc != QLatin1String("*SCAN*")) {
                EXPECT_TRUE(o.words.contains(doc)) << doc.toStdString();
            }
            // Summed over all rows and compared as formatted text with the account's totals. With
            // a debit of 1000,50 and a credit of 400,00 the report must also show 600,50 as the
            // balance.
            debit += rows->FieldByName(QStringLiteral("dbbasis")).AsFloat();
            credit += rows->FieldByName(QStringLiteral("crbasis")).AsFloat();
        }
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal ") + brs));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (1 rekeningen, %1 boekingen)").arg(rows->RecordCount())))
            << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(debit))) << reportAmount(debit).toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(credit))) << reportAmount(credit).toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(debit - credit))) << "the account's balance";
    }

    // Every account of the ledger window's selection, each with its own lines.
    auto job = historyJob<TAfdrukHTARPars>(2052, QStringLiteral("Historiek Grootboek"), brs);
    // From 0 to 1: the accounts now come from the pattern in Sel, and the account in Brs no longer
    // limits the report.
    job->SoortSel = 1;
    job->Sel = QStringLiteral("4%");
    job->SelOp = 1;
    // Starts a new page for each account, which gives the page count below its lower limit.
    job->NewPagePerAddress = true;
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    QSqlQuery accounts = sql(QStringLiteral("SELECT DISTINCT brs FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND "
                                            "brs LIKE '4%' ORDER BY brs"));
    // The expected counts are built up from the window, account by account. The query gives
    // accounts with any booking line at all; those for which the window lists nothing within the
    // period are passed over, because the report counts no such account either.
    int count = 0, lines = 0;
    while (accounts.next()) {
        const QString account = accounts.value(0).toString().trimmed();
        const auto rows = windowRows(account, QString());
        if (rows->RecordCount() == 0)
            continue;
        ++count;
        lines += rows->RecordCount();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal ") + account)) << account.toStdString();
    }
    EXPECT_GT(count, 1);
    // At least, and not exactly, as many pages as accounts: an account with many lines can take
    // more than one page.
    EXPECT_GE(o.pages, count) << "a new page per account";
    EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 rekeningen, %2 boekingen)").arg(count).arg(lines)))
        << o.words.toStdString();
}

// Adds its own quantities and analytic lines to two existing booking lines, so that the expected
// totals are known, and then compares both reports with the server methods of their windows. The
// account starts with 6 and must have two lines at least.
TEST_F(Reports, TheQuantityAndAnalyticHistoriesHoldTheirWindowsRows)
{
    const QString brs = busiestAccount(QStringLiteral("6%"));
    const QVariantList keys = linesOf(brs, 2);
    ASSERT_EQ(keys.size(), 2);
    // Line refers to the position in keys, so the second booking line gets both a KG and an L
    // quantity. KG comes to 12,50 + 7,25 = 19,75 and L to 3,00, in three rows together; those are
    // the figures that the report must show.
    const struct {
        int line;
        const char *unit;
        double aantal;
    } quantities[] = {{0, "KG", 12.5}, {1, "KG", 7.25}, {1, "L", 3}};
    // The dossier is a literal 1 in the SQL. The eight question marks are filled by the six values
    // of the key, followed by the unit and the quantity.
    for (const auto &qn : quantities)
        sql(QStringLiteral("INSERT INTO doc_d5 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev, aantal) "
                           "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
            keys[qn.line].toList() + QVariantList{QLatin1String(qn.unit), qn.aantal});
    // Two of the three rows hang on the same booking line and are told apart by volgnr2. Their
    // debits add up to 100,25 + 50,00 + 33,33 = 183,58.
    const struct {
        int line, volgnr2;
        const char *arek;
        double db;
    } spread[] = {{0, 1, "ADM", 100.25}, {0, 2, "VERK", 50}, {1, 1, "ADM", 33.33}};
    // After the six key values come volgnr2, the account, the analytic account and the debit. The
    // plan code and the comment are literals, so all three rows belong to plan KOST.
    for (const auto &a : spread)
        sql(QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                           "plankode, arek, db, comm) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 'KOST', ?, ?, 'Verdeling')"),
            keys[a.line].toList() + QVariantList{a.volgnr2, brs, QLatin1String(a.arek), a.db});
    const auto [van, tot] = yearDates();

    {
        SCOPED_TRACE("quantities");
        auto job = historyJob<TAfdrukHTHOEVARPars>(2053, QStringLiteral("HISTORIEK HOEVEELHEDEN"), brs);
        // The report takes two units at once, while the window's method answers one unit per call.
        // The loop below therefore asks for KG and L separately and looks for a subtotal of each.
        job->Hoev1 = QStringLiteral("KG");
        job->Hoev2 = QStringLiteral("L");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        for (const QString unit : {QStringLiteral("KG"), QStringLiteral("L")}) {
            std::unique_ptr<TResult> result;
            auto sets = proxy().B_HT_GetHoev(brs, unit, QStringLiteral("AVFD"), -1, -1, van, tot, -1, 0, -1, -1, result);
            ASSERT_TRUE(result && result->IsSuccess && sets);
            auto *rows = sets->GetDataSet(QStringLiteral("QRY"));
            double sum = 0;
            for (rows->First(); !rows->Eof(); rows->Next()) {
                sum += rows->FieldByName(QStringLiteral("AANTAL")).AsFloat();
                EXPECT_TRUE(o.words.contains(rows->FieldByName(QStringLiteral("DOC")).AsString().trimmed()));
            }
            // The subtotal names account, unit and number of rows, as in "Totaal 600000 KG (2
            // boekingen)". The two strings are filled in together and the count afterwards, so it
            // lands in %3.
            EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal %1 %2 (%3 boekingen)").arg(brs, unit).arg(rows->RecordCount())))
                << o.words.toStdString();
            EXPECT_TRUE(o.words.contains(reportAmount(sum))) << unit.toStdString();
        }
        EXPECT_TRUE(o.words.contains(reportAmount(19.75)));
        // Both units count in the last total: two KG rows and one L row make 3 bookings on one
        // account.
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (1 rekeningen, 3 boekingen)"))) << o.words.toStdString();
    }
    {
        SCOPED_TRACE("analytic");
        auto job = historyJob<TAfdrukHTANLPars>(2054, QStringLiteral("ANALYTISCHE HISTORIEK GROOTBOEKREKENING"), brs);
        // The plan has to be chosen in the job; an analytic history without one fails, as the last
        // test of failing jobs shows.
        job->PlanKode = QStringLiteral("KOST");
        job->PlanOms = QStringLiteral("Kostenplaatsen");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_HT_GetAnal(brs, QStringLiteral("AVFD"), QStringLiteral("KOST"), QString(), 0, 0, van, tot,
                                         -1, 0, -1, -1, result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *rows = sets->GetDataSet(QStringLiteral("QRY"));
        // Exactly the three rows inserted above. Any other count would mean that the demo has
        // analytic lines of its own on this account, and the totals below would rest on something
        // else.
        ASSERT_EQ(rows->RecordCount(), 3);
        double debit = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            debit += rows->FieldByName(QStringLiteral("DBBASIS")).AsFloat();
            EXPECT_TRUE(o.words.contains(rows->FieldByName(QStringLiteral("OMS")).AsString().trimmed()));
        }
        EXPECT_TRUE(o.words.contains(QStringLiteral("Analytisch plan : KOST - Kostenplaatsen")));
        EXPECT_TRUE(o.words.contains(reportAmount(debit))) << reportAmount(debit).toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (1 rekeningen, 3 boekingen)"))) << o.words.toStdString();
    }
}


// A relations report as the relations window queues it: the current relation, or every
// customer of its selection.
template <class Pars>
std::unique_ptr<Pars> relationJob(int rnr, const QString &naam, const QString &klnr)
{
    auto job = ksb::datasnap::makeRecord<Pars>();
    job->Initialiseren();
    job->RNr = rnr;
    job->RModule = QStringLiteral("KSB");
    job->RNaam = naam;
    job->RSoort = 1;
    job->RDossierOms = QStringLiteral("Demo BV");
    job->Sa = QStringLiteral("K");
    job->KL = QStringLiteral("K");
    job->Klnr = klnr;
    job->Sel = QStringLiteral("%");
    job->SoortSel = klnr.isEmpty() ? 1 : 0;
    job->SoortAdres = -1;
    // DocStatus 0 goes with status 2 in the consultations, the definitively booked documents. A
    // job that is compared with all booked documents has to set 1 afterwards, as the
    // centralisation test does.
    job->DocStatus = 0;
    job->FormatB = QStringLiteral("#,##0.00");
    return job;
}

// The customers' selection of the relations window: every customer.
std::unique_ptr<TADRSel> everyCustomer()
{
    auto sel = ksb::datasnap::makeRecord<TADRSel>();
    sel->Kl = QStringLiteral("K");
    sel->Sel = QStringLiteral("%");
    sel->Soort = -1;
    return sel;
}

// Takes the customer with the most definitively booked lines, first over the whole history and
// then from a date with earlier bookings, where the report has to open with the balance carried
// forward.
TEST_F(Reports, TheRelationHistoryHoldsTheConsultationsLinesWithThePreviousBalance)
{
    QSqlQuery busiest = sql(QStringLiteral("SELECT l.klnr FROM doc_lines l JOIN doc_headers h ON h.dossierid = "
                                           "l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = "
                                           "l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND l.kl = 'K' AND "
                                           "h.status = 2 GROUP BY l.klnr ORDER BY COUNT(*) DESC LIMIT 1"));
    ASSERT_TRUE(busiest.next());
    const QString klnr = busiest.value(0).toString().trimmed();
    busiest.finish();
    // The account consultation's history of the customer, definitively booked lines.
    auto windowRows = [&](double van, double tot) {
        auto sel = ksb::datasnap::makeRecord<THT1Sel>();
        sel->Soort = 0;
        sel->KL = QStringLiteral("K");
        sel->KLNR = klnr;
        sel->SoortDoc = QStringLiteral("AVFD");
        sel->Status = 2;
        sel->Afp = QString();
        sel->AfpStatus = -1;
        sel->VanDatum = van;
        sel->TotDatum = tot;
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_HT1_Get(sel.get(), result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        std::vector<std::tuple<QString, double, double>> rows;
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        for (t->First(); !t->Eof(); t->Next())
            rows.emplace_back(t->FieldByName(QStringLiteral("doc")).AsString().trimmed(),
                              t->FieldByName(QStringLiteral("dbbasis")).AsFloat(),
                              t->FieldByName(QStringLiteral("crbasis")).AsFloat());
        return rows;
    };
    const auto all = windowRows(-1, -1);
    ASSERT_GT(all.size(), 2u);
    {
        SCOPED_TRACE("the whole history");
        auto job = relationJob<TAfdrukHTKLPars>(1101, QStringLiteral("HISTORIEK KLANTEN"), klnr);
        // Both dates at -1 ask for the whole history, the same as the call that filled all.
        job->VanDatum = -1;
        job->TotDatum = -1;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        double debit = 0, credit = 0;
        for (const auto &[doc, db, cr] : all) {
            EXPECT_TRUE(o.words.contains(doc)) << doc.toStdString();
            debit += db;
            credit += cr;
        }
        EXPECT_TRUE(o.words.contains(QStringLiteral("Klant ") + klnr));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (1 klanten/leveranciers)")));
        EXPECT_TRUE(o.words.contains(reportAmount(debit)) && o.words.contains(reportAmount(credit)))
            << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(debit - credit)));
    }
    {
        SCOPED_TRACE("from a date, with the balance before it");
        QSqlQuery days = sql(QStringLiteral("SELECT DISTINCT h.bdatum FROM doc_lines l JOIN doc_headers h ON "
                                            "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc "
                                            "AND h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND "
                                            "l.kl = 'K' AND l.klnr = ? AND h.status = 2 ORDER BY h.bdatum"),
                             {klnr});
        // The booking dates in rising order, each once. The loop below tries them as the start of
        // the period.
        std::vector<double> dates;
        while (days.next())
            dates.push_back(days.value(0).toDouble());
        // The first booking date with a balance before it.
        double van = 0, before = 0;
        // For each date the balance up to the day before is worked out, and the loop stops at the
        // first that isn't zero. With 100,00 booked on day 10 and more on day 12, day 10 gives 0
        // and is passed over, and day 12 gives 100,00, so van becomes 12. Half a cent is the limit
        // because sums of doubles seldom come back to exactly zero.
        for (const double day : dates) {
            before = 0;
            for (const auto &[doc, db, cr] : windowRows(-1, day - 1))
                before += db - cr;
            van = day;
            if (std::abs(before) >= 0.005)
                break;
        }
        ASSERT_NE(before, 0);
        auto job = relationJob<TAfdrukHTKLPars>(1101, QStringLiteral("HISTORIEK KLANTEN"), klnr);
        job->VanDatum = van;
        job->TotDatum = -1;
        // Asks for the line with the balance of earlier periods. VanDatum then splits the bookings
        // in two: those before it are in that one figure, those from it on are printed one by one.
        job->DrukSaldoVorigePeriodes = true;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Saldo vorige periodes")));
        EXPECT_TRUE(o.words.contains(reportAmount(before))) << reportAmount(before).toStdString();
        // The running balance starts from the amount carried forward. With 100,00 before, then
        // 50,00 debit and 30,00 credit, the report must end on 120,00.
        double balance = before;
        for (const auto &[doc, db, cr] : windowRows(van, -1)) {
            EXPECT_TRUE(o.words.contains(doc)) << doc.toStdString();
            balance += db - cr;
        }
        EXPECT_TRUE(o.words.contains(reportAmount(balance))) << "the balance at the end";
    }
}

// The open-items report and the ageing report are laid beside the consultations they stand for,
// all on the same day. Customers, number of items and amounts must agree, also when just the items
// far past their due date are asked for.
TEST_F(Reports, TheOpenItemsAndTheAgeingOfTheCustomersAgreeWithTheirConsultations)
{
    // Taken once and used in all calls and jobs, as the number of days past due depends on it.
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    // The open-items consultation of every customer on today.
    std::unique_ptr<TResult> result;
    auto sets = proxy().B_OV_KL2(everyCustomer().get(), QStringLiteral("V"), today, -1, -1, 30, 60, 90, 2, 0, result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *open = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_GT(open->RecordCount(), 1);
    // Open amount per customer, debit less credit. A customer whose items cancel out keeps an
    // entry of 0 and so still counts in the number of customers of the total line.
    QMap<QString, double> perCustomer;
    double total = 0, overdue = 0;
    for (open->First(); !open->Eof(); open->Next()) {
        const double amount =
            open->FieldByName(QStringLiteral("dbbasis")).AsFloat() - open->FieldByName(QStringLiteral("crbasis")).AsFloat();
        perCustomer[open->FieldByName(QStringLiteral("klnr")).AsString().trimmed()] += amount;
        total += amount;
        // Collects what is more than 90 days past due. The days are whole numbers, so "more than
        // 90" is the same set as the minimum of 91 that the second job asks for: an item of 90
        // days is in neither, one of 91 in both.
        if (open->FieldByName(QStringLiteral("aDagenvv")).AsInteger() > 90)
            overdue += amount;
    }
    {
        SCOPED_TRACE("open items");
        auto job = relationJob<TAfdrukOVKLPars>(1102, QStringLiteral("OPENSTAANDE VERRICHTINGEN KLANTEN"), QString());
        job->BerDatum = today;
        job->BerWijze = 0;
        // -1 sets no minimum number of days, so items that aren't due yet are printed as well and
        // the total can equal the whole consultation.
        job->MinDagen = -1;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        for (auto it = perCustomer.begin(); it != perCustomer.end(); ++it) {
            EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal ") + it.key())) << it.key().toStdString();
            EXPECT_TRUE(o.words.contains(reportAmount(it.value()))) << it.key().toStdString();
        }
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal openstaand (%1 klanten/leveranciers, %2 posten)")
                                        .arg(perCustomer.size())
                                        .arg(open->RecordCount())))
            << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(total)));
    }
    {
        SCOPED_TRACE("only more than 90 days past due");
        auto job = relationJob<TAfdrukOVKLPars>(1102, QStringLiteral("OPENSTAANDE VERRICHTINGEN KLANTEN"), QString());
        job->BerDatum = today;
        job->MinDagen = 91;
        const Outcome o = run(*job);
        // Without such items there is nothing to print and the job must fail. The branch keeps the
        // test valid for whatever due dates the demo has on the day it runs.
        if (overdue == 0) {
            EXPECT_EQ(o.status, 99);
        } else {
            ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
            EXPECT_TRUE(o.words.contains(reportAmount(overdue))) << o.words.toStdString();
        }
    }
    {
        SCOPED_TRACE("ageing");
        std::unique_ptr<TResult> r;
        auto lines = proxy().B_OUD_KL_Get(everyCustomer().get(), today, 2, 0, r);
        ASSERT_TRUE(r && r->IsSuccess && lines);
        auto *t = lines->GetDataSet(QStringLiteral("QRY"));
        // The sum of the lines and the set of their customers. A set, because a customer can have
        // several lines and must be counted once.
        double ageing = 0;
        QSet<QString> customers;
        for (t->First(); !t->Eof(); t->Next()) {
            ageing += t->FieldByName(QStringLiteral("dbbasis")).AsFloat() - t->FieldByName(QStringLiteral("crbasis")).AsFloat();
            customers.insert(t->FieldByName(QStringLiteral("klnr")).AsString().trimmed());
        }
        // Both layouts must come to the same number of customers and the same totals.
        for (const int layout : {0, 1}) {
            auto job = relationJob<TAfdrukOUDKLPars>(1103, QStringLiteral("OUDERDOMSBALANS KLANTEN"), QString());
            job->BerDatum = today;
            job->BerWijze = 0;
            job->MinDagen = -1;
            job->Layout = layout;
            const Outcome o = run(*job);
            ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
            EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 klanten/leveranciers)").arg(customers.size())))
                << o.words.toStdString();
            EXPECT_TRUE(o.words.contains(reportAmount(ageing))) << layout;
            // An amount of zero could be found anywhere in the report and would prove nothing, so
            // the column is checked only when there is something in it.
            if (overdue != 0) {
                EXPECT_TRUE(o.words.contains(reportAmount(overdue))) << "the column past 90 days";
            }
        }
    }
}

// Balance and turnover of all customers beside the consultations. In both cases the whole total
// row is looked for as one string, so the order of its columns is checked together with the
// amounts.
TEST_F(Reports, TheCustomersBalanceAndTurnoverAgreeWithTheirConsultations)
{
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    {
        SCOPED_TRACE("balance");
        // Every customer's definitively booked lines up to today, as the consultation lists them.
        auto sel = ksb::datasnap::makeRecord<THT1Sel>();
        // No customer number is given, so the answer holds the lines of all customers. The check
        // below that there is more than one guards this.
        sel->Soort = 0;
        sel->KL = QStringLiteral("K");
        sel->SoortDoc = QStringLiteral("AVFD");
        sel->Status = 2;
        sel->Afp = QString();
        sel->AfpStatus = -1;
        sel->TotDatum = today;
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_HT1_Get(sel.get(), result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        double debit = 0, credit = 0;
        QSet<QString> customers;
        for (t->First(); !t->Eof(); t->Next()) {
            debit += t->FieldByName(QStringLiteral("dbbasis")).AsFloat();
            credit += t->FieldByName(QStringLiteral("crbasis")).AsFloat();
            customers.insert(t->FieldByName(QStringLiteral("klnr")).AsString().trimmed());
        }
        ASSERT_GT(customers.size(), 1);
        auto job = relationJob<TAfdrukKLPars>(1100, QStringLiteral("BALANS KLANTEN"), QString());
        job->BerDatum = today;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        for (const QString &klnr : customers)
            EXPECT_TRUE(o.words.contains(klnr)) << klnr.toStdString();
        // Count first, then debit, credit and their difference. The words of the report have
        // single spaces, so with 3 customers, 500,00 and 200,00 the row reads "Totaal (3
        // klanten/leveranciers) 500,00 200,00 300,00".
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 klanten/leveranciers) %2 %3 %4")
                                         .arg(customers.size())
                                         .arg(reportAmount(debit), reportAmount(credit), reportAmount(debit - credit))))
            << o.words.toStdString();
    }
    {
        SCOPED_TRACE("turnover");
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_GetOmzet_Periode(everyCustomer().get(), true, -1, -1, result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        // The consultation gives the turnover with its VAT included, and the VAT apart. The report
        // prints net, VAT and gross: 121,00 with 21,00 VAT must appear as "100,00 21,00 121,00".
        double omzet = 0, btw = 0;
        for (t->First(); !t->Eof(); t->Next()) {
            omzet += t->FieldByName(QStringLiteral("omzetK")).AsFloat();
            btw += t->FieldByName(QStringLiteral("btwK")).AsFloat();
        }
        ASSERT_GT(omzet, 0);
        auto job = relationJob<TAfdrukOMZETKLPars>(1105, QStringLiteral("LIJST OMZET/BTW KLANTEN"), QString());
        job->VanDatum = -1;
        job->TotDatum = -1;
        job->Par3S = QStringLiteral("X");
        job->Par2S = QStringLiteral("X");
        // The same job is run with and without detail; the total row must be the same in both.
        for (const int detail : {0, 1}) {
            job->Par2D = detail;
            const Outcome o = run(*job);
            ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
            EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal %1 %2 %3")
                                             .arg(reportAmount(omzet - btw), reportAmount(btw), reportAmount(omzet))))
                << o.words.toStdString();
        }
        // A minimum above every customer's turnover leaves nothing to print.
        job->Par2S = QStringLiteral("MIN");
        // With "MIN" in Par2S, Par1D works as the minimum turnover. One more than the turnover of
        // all customers together is used as the limit, and the job then fails with its reason
        // instead of archiving an empty list.
        job->Par1D = omzet + 1;
        const Outcome none = run(*job);
        EXPECT_EQ(none.status, 99);
        EXPECT_TRUE(none.errorlog.contains(QStringLiteral("Er is geen omzet"))) << none.errorlog.toStdString();
    }
}

// A VAT print as the VAT documents hub queues it.
std::unique_ptr<TRPars> vatPrint(int rnr, const QString &naam)
{
    auto job = ksb::datasnap::makeRecord<TRPars>();
    job->RNr = rnr;
    job->RModule = QStringLiteral("KSB");
    job->RNaam = naam;
    job->RSoort = 3;
    job->RDossierOms = QStringLiteral("Demo BV");
    job->Par1S = QStringLiteral("#,##0.00");
    return job;
}

// Goes through the VAT return, the client listing, the IC listing, Intrastat and the fiches, each
// in a block of its own with the rows its window reads, and ends with numbers that don't exist.
TEST_F(Reports, TheVatReturnAndListingPrintsHoldWhatTheirWindowsRead)
{
    TDOSServerMethodsClient dos(&connection, false);
    {
        SCOPED_TRACE("VAT returns");
        QSqlQuery returns = sql(QStringLiteral("SELECT volgnr FROM btwah WHERE dossierid = 1 ORDER BY volgnr"));
        // The numbers are gathered first and the query is finished, so no SELECT stays open while
        // the jobs of the loop write to the same database.
        QList<int> volgnrs;
        while (returns.next())
            volgnrs << returns.value(0).toInt();
        returns.finish();
        EXPECT_FALSE(volgnrs.isEmpty());
        for (const int volgnr : volgnrs) {
            // The grids as the return window reads them.
            std::unique_ptr<TResult> result;
            auto sets = dos.D_Open_aTBL(QStringLiteral("KSBBTWAD"), QStringLiteral("*"),
                                        QStringLiteral("volgnr=%1").arg(volgnr), QStringLiteral("rooster"), -1, -1, result);
            ASSERT_TRUE(result && result->IsSuccess && sets);
            auto *grids = sets->GetDataSet(QStringLiteral("TBL"));
            ASSERT_GT(grids->RecordCount(), 3);
            auto job = vatPrint(3010, QStringLiteral("BTW-Aangifte"));
            job->Par1D = volgnr;
            const Outcome o = run(*job);
            ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
            // The balance is worked out again from the grids: 54, 55, 56, 57, 61 and 63 are VAT
            // due, 59, 62 and 64 are deductible. Other grids are looked for in the report but play
            // no part in the balance.
            double due = 0, deductible = 0;
            for (grids->First(); !grids->Eof(); grids->Next()) {
                const QString rooster = grids->FieldByName(QStringLiteral("rooster")).AsString().trimmed();
                const double amount = grids->FieldByName(QStringLiteral("bbasis")).AsFloat();
                // The spaces on both sides make sure that the grid number stands by itself and
                // isn't found inside an amount or a longer number.
                EXPECT_TRUE(o.words.contains(QStringLiteral(" %1 ").arg(rooster))) << rooster.toStdString();
                EXPECT_TRUE(o.words.contains(reportAmount(amount))) << rooster.toStdString();
                if (QStringList{"54", "55", "56", "57", "61", "63"}.contains(rooster))
                    due += amount;
                if (QStringList{"59", "62", "64"}.contains(rooster))
                    deductible += amount;
            }
            // Rounded to cents before its sign is used, so that a tiny remainder of the additions
            // can't choose the wrong wording. Due 1.210,50 less deductible 1.400,00 gives -189,50,
            // which must read "Terug te vorderen (rooster 72) 189,50"; a balance of exactly 0
            // falls under grid 71.
            const double balance = std::round((due - deductible) * 100) / 100;
            EXPECT_TRUE(o.words.contains(
                (balance >= 0 ? QStringLiteral("Te betalen (rooster 71) ") : QStringLiteral("Terug te vorderen (rooster 72) "))
                + reportAmount(std::abs(balance))))
                << o.words.toStdString();
        }
    }
    {
        SCOPED_TRACE("client listing");
        QSqlQuery listing = sql(QStringLiteral("SELECT jaar FROM btwlh WHERE dossierid = 1 AND kl = 'K' LIMIT 1"));
        ASSERT_TRUE(listing.next());
        const int jaar = listing.value(0).toInt();
        listing.finish();
        // turnover, farmer and nihil are filled by the call because its signature asks for them.
        // The test sums the lines itself instead of relying on them.
        double turnover = 0;
        bool farmer = false, nihil = false;
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_BTWLD_Select(jaar, QStringLiteral("K"), 1, false, turnover, farmer, nihil, result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *lines = sets->GetDataSet(QStringLiteral("BTWLD"));
        ASSERT_GT(lines->RecordCount(), 1);
        auto job = vatPrint(3030, QStringLiteral("BTW-Listing %1 (Klanten)").arg(jaar));
        job->Par1D = jaar;
        job->Par2S = QStringLiteral("K");
        // The same order as the 1 in the call above, since the check below compares the order of
        // the lines and not just their presence.
        job->Par2D = 1; // by name
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        double omzet = 0;
        // Starts at -1, the value that indexOf gives for a text that isn't found. A number that is
        // absent can therefore never be greater than at and fails the check, while one at position
        // 0 still passes.
        int at = -1;
        for (lines->First(); !lines->Eof(); lines->Next()) {
            const QString klnr = lines->FieldByName(QStringLiteral("KLNR")).AsString().trimmed();
            // Each customer number must first occur after that of the line before. Positions 40,
            // 95, 150 pass; 40, 150, 95 fails at the third.
            const int here = o.words.indexOf(klnr);
            EXPECT_GT(here, at) << "in the window's order " << klnr.toStdString();
            at = here;
            omzet += lines->FieldByName(QStringLiteral("OMZET")).AsFloat();
        }
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 lijnen) %2").arg(lines->RecordCount()).arg(reportAmount(omzet))))
            << o.words.toStdString();
    }
    {
        SCOPED_TRACE("IC listing");
        QSqlQuery listing = sql(QStringLiteral("SELECT volgnr FROM iclh WHERE dossierid = 1 LIMIT 1"));
        ASSERT_TRUE(listing.next());
        const int volgnr = listing.value(0).toInt();
        listing.finish();
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_ICLD_Select(volgnr, 3, 1, QString(), result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *lines = sets->GetDataSet(QStringLiteral("ICLD"));
        ASSERT_GT(lines->RecordCount(), 1);
        auto job = vatPrint(3020, QStringLiteral("IC-Listing"));
        // For this report Par1D holds the number of the listing, where the client listing takes
        // the year in it.
        job->Par1D = volgnr;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        double total = 0;
        for (lines->First(); !lines->Eof(); lines->Next()) {
            EXPECT_TRUE(o.words.contains(lines->FieldByName(QStringLiteral("BTWNR")).AsString().trimmed()));
            total += lines->FieldByName(QStringLiteral("BEDRAG")).AsFloat();
        }
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 lijnen) %2").arg(lines->RecordCount()).arg(reportAmount(total))))
            << o.words.toStdString();
    }
    {
        SCOPED_TRACE("Intrastat");
        // Looks for a declaration of system 29, the same number that goes into the server call and
        // into Par1D. Year and month of the row found complete the key.
        QSqlQuery declaration = sql(QStringLiteral("SELECT jaar, maand, stelsel FROM intrh WHERE dossierid = 1 AND "
                                                   "stelsel = 29 LIMIT 1"));
        ASSERT_TRUE(declaration.next());
        const int jaar = declaration.value(0).toInt(), maand = declaration.value(1).toInt();
        declaration.finish();
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_INTRD_Select(jaar, maand, 29, 1, false, result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *lines = sets->GetDataSet(QStringLiteral("INTRD"));
        ASSERT_GT(lines->RecordCount(), 1);
        auto job = vatPrint(3050, QStringLiteral("Intrastat"));
        // System, year and month, in that order; the server call above takes them as year, month,
        // system.
        job->Par1D = 29;
        job->Par2D = jaar;
        job->Par3D = maand;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        double waarde = 0;
        for (lines->First(); !lines->Eof(); lines->Next()) {
            EXPECT_TRUE(o.words.contains(lines->FieldByName(QStringLiteral("goederencode")).AsString().trimmed()));
            waarde += lines->FieldByName(QStringLiteral("waarde")).AsFloat();
        }
        // The search is narrowed to what follows the start of the total line. The amount must be
        // found there and not in a detail line, while other figures may stand between the count
        // and the value.
        const QString totalLine = o.words.mid(o.words.indexOf(QStringLiteral("Totaal (")));
        EXPECT_TRUE(totalLine.startsWith(QStringLiteral("Totaal (%1 lijnen)").arg(lines->RecordCount())))
            << o.words.toStdString();
        EXPECT_TRUE(totalLine.contains(reportAmount(waarde))) << totalLine.toStdString();
    }
    {
        SCOPED_TRACE("fiches 281.50");
        QSqlQuery set = sql(QStringLiteral("SELECT fiche, jaar, jaarvolgnr FROM fiche_h WHERE dossierid = 1 LIMIT 1"));
        ASSERT_TRUE(set.next());
        const QString fiche = set.value(0).toString();
        const int jaar = set.value(1).toInt(), jaarvolgnr = set.value(2).toInt();
        set.finish();
        // The fiches and their zones as the fiche-set window reads them.
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_FICHE_Getd(fiche, jaar, jaarvolgnr, 0, QStringLiteral("%"), result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *fiches = sets->GetDataSet(QStringLiteral("QRY"));
        ASSERT_GT(fiches->RecordCount(), 0);
        // Sums each zone over all fiches of the set, because the report's summary gives one amount
        // per zone for the whole set. Two fiches with 500,00 and 250,00 in the same zone give
        // 750,00.
        QMap<QString, double> zones;
        for (fiches->First(); !fiches->Eof(); fiches->Next()) {
            std::unique_ptr<TResult> r;
            // The zones are asked for per fiche, with the sequence number of the row on which
            // fiches stands at that moment.
            auto z = proxy().B_FICHE_Getd2(fiche, jaar, jaarvolgnr, fiches->FieldByName(QStringLiteral("fichevolgnr")).AsInteger(),
                                           0, r);
            ASSERT_TRUE(r && r->IsSuccess && z);
            auto *rows = z->GetDataSet(QStringLiteral("QRY"));
            for (rows->First(); !rows->Eof(); rows->Next())
                zones[rows->FieldByName(QStringLiteral("fzone")).AsString().trimmed()] +=
                    rows->FieldByName(QStringLiteral("bbasis")).AsFloat();
        }
        auto job = ksb::datasnap::makeRecord<TAfdrukFICHESPars>();
        job->RNr = 3600;
        job->RModule = QStringLiteral("KSB");
        job->RNaam = QStringLiteral("FICHES 281.50");
        job->Fiche = fiche;
        job->Jaar = jaar;
        job->JaarVolgnr = jaarvolgnr;
        // -1 asks for all fiches of the set, which matches both the rows read above and the count
        // in the summary's title.
        job->FicheVolgnr = -1;
        job->FormatB = QStringLiteral("#,##0.00");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        for (fiches->First(); !fiches->Eof(); fiches->Next())
            EXPECT_TRUE(o.words.contains(fiches->FieldByName(QStringLiteral("naamgem")).AsString().trimmed()));
        const QString summary = o.words.mid(o.words.indexOf(QStringLiteral("Samenvatting (%1 fiches)").arg(fiches->RecordCount())));
        ASSERT_FALSE(summary.isEmpty()) << o.words.toStdString();
        for (auto it = zones.cbegin(); it != zones.cend(); ++it)
            EXPECT_TRUE(summary.contains(reportAmount(it.value()))) << it.key().toStdString() << " " << summary.toStdString();
    }
    // A return or listing that does not exist is a failed job with its reason.
    for (const auto &[rnr, reason] : {std::pair{3010, "De BTW-aangifte 999 bestaat niet"},
                                      std::pair{3020, "IC-Listing 999 bestaat niet"},
                                      std::pair{3030, "BTW-Listing 999 (Klanten) bestaat niet"}}) {
        auto job = vatPrint(rnr, QStringLiteral("Ontbreekt"));
        job->Par1D = 999;
        job->Par2S = QStringLiteral("K");
        // Counted again in each round just before the job, so the comparison after it concerns
        // this one job.
        const int archived = reportCount();
        const Outcome o = run(*job);
        EXPECT_EQ(o.status, 99) << rnr;
        EXPECT_TRUE(o.errorlog.contains(QLatin1String(reason))) << o.errorlog.toStdString();
        EXPECT_EQ(reportCount(), archived);
    }
}

// The reports of the fixed-asset register, on the demo with its register.
class AssetReports : public Reports {
protected:
    void install(ksb::standin::StandinServer &s) override
    {
        // The override replaces the one in Reports, so it has to be called explicitly; without it
        // the server methods would be absent. The register is seeded afterwards, on the server
        // that is then set up.
        Reports::install(s);
        ksb::standin::seedAssetsDemo(s);
    }

    // Kind 0 makes the depreciation table and 1 the investment deduction; both share report number
    // 9001 and differ by SoortAfdruk. The job covers the first fiscal year up to its last day, and
    // a test that wants another date or year changes the record it gets.
    std::unique_ptr<TAfdrukAFStabelPars> assetsJob(int kind)
    {
        auto job = ksb::datasnap::makeRecord<TAfdrukAFStabelPars>();
        job->Initialiseren();
        job->RNr = 9001;
        job->RSoort = 6;
        job->RModule = QStringLiteral("KSB");
        job->RNaam = kind == 0 ? QStringLiteral("Afschrijvingstabel") : QStringLiteral("Investeringsaftrek");
        job->RDossierOms = QStringLiteral("Demo BV");
        job->SoortAfdruk = kind;
        job->SelBjnr = 1;
        job->SelTotDatum = yearDates().second;
        job->SelNiv1 = QStringLiteral("*");
        job->SelNiv2 = QStringLiteral("*");
        job->Selstatus = 0;
        job->FormatB = QStringLiteral("#,##0.00");
        return job;
    }
};

// Checks both reports against totals worked out from the register itself. The order of the last
// steps matters: the deductions are switched off in the database near the end, after all runs that
// need them.
TEST_F(AssetReports, TheDepreciationTableAndTheInvestmentDeductionFollowTheRegister)
{
    const auto [van, tot] = yearDates();
    // The register's investments and depreciation lines, as its window reads them.
    std::unique_ptr<TResult> result;
    auto sets = proxy().A_AFSh_Get(QString(), QString(), QStringLiteral("%"), QString(), 0, 1, -1, -1, result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *investments = sets->GetDataSet(QStringLiteral("AFSH"));
    std::unique_ptr<TResult> linesResult;
    auto lineSets = proxy().A_AFSd_Get(-999, -999, -999, -1, -1, true, false, linesResult);
    ASSERT_TRUE(linesResult && linesResult->IsSuccess && lineSets);
    auto *lines = lineSets->GetDataSet(QStringLiteral("AFSD"));
    double aanschaf = 0, afgeschreven = 0;
    int count = 0;
    for (investments->First(); !investments->Eof(); investments->Next()) {
        // An investment bought after the fiscal year isn't counted. The limit is tot + 1,
        // exclusive, so a date with a time on the last day still belongs to the year: with tot at
        // 500, 500,6 counts and 501 doesn't.
        if (investments->FieldByName(QStringLiteral("datumaank")).AsFloat() >= tot + 1)
            continue;
        aanschaf += investments->FieldByName(QStringLiteral("bedrag")).AsFloat();
        ++count;
    }
    // The depreciation lines get the same limit as the investments. Otherwise the book value,
    // purchase less depreciation, would mix two periods.
    for (lines->First(); !lines->Eof(); lines->Next())
        if (lines->FieldByName(QStringLiteral("Datum")).AsFloat() < tot + 1)
            afgeschreven += lines->FieldByName(QStringLiteral("Bedrag")).AsFloat();
    ASSERT_GT(count, 1);
    ASSERT_GT(afgeschreven, 0);
    {
        SCOPED_TRACE("depreciation table");
        // The job is a temporary that lives until run() has returned, which is long enough as the
        // outcome holds copies only.
        const Outcome o = run(*assetsJob(0));
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        for (investments->First(); !investments->Eof(); investments->Next())
            EXPECT_TRUE(o.words.contains(investments->FieldByName(QStringLiteral("oms")).AsString().trimmed()));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 investeringen) %2").arg(count).arg(reportAmount(aanschaf))))
            << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(afgeschreven))) << reportAmount(afgeschreven).toStdString();
        EXPECT_TRUE(o.words.contains(reportAmount(aanschaf - afgeschreven))) << "the book value";
    }
    {
        SCOPED_TRACE("investment deduction");
        // The investments of the year with a deduction, as the register lists them.
        double base = 0, once = 0, spread = 0;
        int with = 0;
        for (investments->First(); !investments->Eof(); investments->Next()) {
            // Reads a field of the row on which investments stands. The return type is written out
            // because a plain lambda would return the field by value; this way the reference is
            // passed on.
            auto f = [&](const char *name) -> ksb::memtable::TField & {
                return investments->FieldByName(QLatin1String(name));
            };
            const double bought = f("datumaank").AsFloat();
            const bool one = f("isinvaftrek1").AsString() == QLatin1String("J");
            const bool two = f("isinvaftrek2").AsString() == QLatin1String("J");
            // Two conditions must both be met: bought within the fiscal year, and at least one of
            // the two kinds of deduction marked "J". An investment with both kinds counts once in
            // the number and the base but adds to both deductions.
            if (bought < van || bought >= tot + 1 || (!one && !two))
                continue;
            ++with;
            base += f("bedrag").AsFloat();
            // Amount times percentage, rounded to a whole number and divided by 100, is the
            // deduction in cents precision. 1.234,56 at 15,5 % gives 19135,68, rounded 19136, and
            // so 191,36. Rounding per investment keeps the sum equal to that of the printed lines.
            once += one ? std::round(f("bedrag").AsFloat() * f("invaftrek1").AsFloat()) / 100 : 0;
            spread += two ? std::round(f("bedrag").AsFloat() * f("invaftrek2").AsFloat()) / 100 : 0;
        }
        ASSERT_GT(with, 0);
        const Outcome o = run(*assetsJob(1));
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 investeringen) %2 %3 %4")
                                         .arg(with)
                                         .arg(reportAmount(base), reportAmount(once), reportAmount(spread))))
            << o.words.toStdString();
        // A date after the fiscal year, which the dialog only warns about, reports the year.
        auto late = assetsJob(1);
        // The total row must be the same as for the year itself, which shows that the later date
        // didn't bring in more investments; the report merely says that the date lies outside the
        // year.
        late->SelTotDatum = tot + 40;
        const Outcome whole = run(*late);
        ASSERT_EQ(whole.status, 3) << whole.errorlog.toStdString();
        EXPECT_TRUE(whole.words.contains(QStringLiteral("valt buiten het boekjaar")));
        EXPECT_TRUE(whole.words.contains(QStringLiteral("Totaal (%1 investeringen) %2").arg(with).arg(reportAmount(base))));
        // Without any deduction, or for a fiscal year that does not exist, the job fails.
        sql(QStringLiteral("UPDATE afsh SET isinvaftrek1 = 'N', isinvaftrek2 = 'N' WHERE dossierid = 1"));
        const Outcome none = run(*assetsJob(1));
        EXPECT_EQ(none.status, 99);
        EXPECT_TRUE(none.errorlog.contains(QStringLiteral("geen investeringen met investeringsaftrek")))
            << none.errorlog.toStdString();
        // Kind 0, the depreciation table, because the deductions are gone by now and kind 1 could
        // fail for that reason instead of for the year.
        auto noYear = assetsJob(0);
        noYear->SelBjnr = 99;
        const Outcome missing = run(*noYear);
        EXPECT_EQ(missing.status, 99);
        EXPECT_TRUE(missing.errorlog.contains(QStringLiteral("Het boekjaar van het rapport bestaat niet")));
    }
}

// Covers twelve months from the current one, so that the demo's planned bookings fall within it
// whenever the test runs. The expected plans and the number of bookings are counted from the plans
// window.
TEST_F(Reports, ThePeriodicBookingListHoldsThePlannedBookingsOfItsMonths)
{
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate last = first.addMonths(11);
    // last is the first day of the twelfth month; a month further and a day back gives the end of
    // that month. Starting in March, first is the 1st of March, last the 1st of February and tot
    // the last day of February.
    const double van = ksb::rtl::dateToDateTime(first), tot = ksb::rtl::dateToDateTime(last.addMonths(1).addDays(-1));
    // The plans window's plans of both kinds and their planning within the months.
    int bookings = 0;
    QStringList plans;
    for (const int soort : {0, 1}) {
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_PERJP_Get(0, soort, 0, -1, QString(), QStringLiteral("%"), result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *list = sets->GetDataSet(QStringLiteral("PERJPH"));
        for (list->First(); !list->Eof(); list->Next()) {
            const int volgnr = list->FieldByName(QStringLiteral("volgnr")).AsInteger();
            std::unique_ptr<TResult> r;
            // The first argument tells the two calls apart: 0 answers the list of plans, 1 the
            // details of the plan whose number is given. The planning stands in the table PERJPP
            // of that second answer.
            auto details = proxy().B_PERJP_Get(1, soort, volgnr, -1, QString(), QStringLiteral("%"), r);
            ASSERT_TRUE(r && r->IsSuccess && details);
            auto *planning = details->GetDataSet(QStringLiteral("PERJPP"));
            int inRange = 0;
            for (planning->First(); !planning->Eof(); planning->Next()) {
                const double day = planning->FieldByName(QStringLiteral("execdatum")).AsFloat();
                // The end is tot + 1, exclusive, so that a planned moment on the last day still
                // counts.
                inRange += day >= van && day < tot + 1 ? 1 : 0;
            }
            // A plan without a planned booking in these months isn't expected in the report and so
            // isn't counted in the total either.
            if (inRange > 0)
                plans << QStringLiteral("Plan %1 - %2").arg(volgnr).arg(list->FieldByName(QStringLiteral("oms")).AsString().trimmed());
            bookings += inRange;
        }
    }
    ASSERT_FALSE(plans.isEmpty());
    auto job = ksb::datasnap::makeRecord<TRPars>();
    job->RNr = 3700;
    job->RModule = QStringLiteral("KSB");
    job->RNaam = QStringLiteral("Periodieke Boekingen");
    job->RSoort = 3;
    // The months are passed as one number, year times 100 plus month: March 2026 is 202603, and
    // eleven months later is 202702. Such numbers sort in time order, so a start greater than the
    // end can be recognised.
    job->Par1D = first.year() * 100 + first.month();
    job->Par2D = last.year() * 100 + last.month();
    job->FormatB = QStringLiteral("#,##0.00");
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    for (const QString &plan : plans)
        EXPECT_TRUE(o.words.contains(plan)) << plan.toStdString();
    EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 plannen, %2 boekingen").arg(plans.size()).arg(bookings)))
        << o.words.toStdString();
    // Months the wrong way round, or a group without plans, fail with their reason.
    std::swap(job->Par1D, job->Par2D);
    const Outcome reversed = run(*job);
    EXPECT_EQ(reversed.status, 99);
    EXPECT_TRUE(reversed.errorlog.contains(QStringLiteral("periode van de lijst periodieke boekingen is ongeldig")));
    std::swap(job->Par1D, job->Par2D);
    job->Par1S = QStringLiteral("GEEN");
    const Outcome none = run(*job);
    EXPECT_EQ(none.status, 99);
    EXPECT_TRUE(none.errorlog.contains(QStringLiteral("geen periodieke boekingen"))) << none.errorlog.toStdString();
}

// Four reports on customers beside their consultations: the open invoices, the extended open items
// up to an invoice date, the top list and the turnover over several periods. Two lambdas give the
// expected figures for a chosen date or period.
TEST_F(Reports, TheOpenInvoicesTopListAndPeriodsTurnoverAgreeWithTheirConsultations)
{
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    // The open-items consultation of every customer, definitively booked documents.
    auto openLines = [&](double tot) {
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_OV_KL2(everyCustomer().get(), QStringLiteral("V"), today, -1, tot, 30, 60, 90, 2, 0, result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        std::pair<int, double> out{0, 0};
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        for (t->First(); !t->Eof(); t->Next()) {
            ++out.first;
            out.second += t->FieldByName(QStringLiteral("dbbasis")).AsFloat() - t->FieldByName(QStringLiteral("crbasis")).AsFloat();
        }
        return out;
    };
    {
        SCOPED_TRACE("open invoices");
        // No limit here, in agreement with the job, where both document dates are -1.
        const auto [count, total] = openLines(-1);
        ASSERT_GT(count, 1);
        auto job = ksb::datasnap::makeRecord<TAfdrukOVOPars>();
        job->Initialiseren();
        job->RNr = 1108;
        job->RModule = QStringLiteral("KSB");
        job->KL = QStringLiteral("K");
        job->BerDatum = today;
        job->VanDocDatum = -1;
        job->TotDocDatum = -1;
        job->MinDagen = -1;
        job->HTSorted = 3;
        job->FormatB = QStringLiteral("#,##0.00");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 facturen) %2").arg(count).arg(reportAmount(total))))
            << o.words.toStdString();
    }
    {
        SCOPED_TRACE("open items, extended, invoices up to a date");
        QSqlQuery dates = sql(QStringLiteral("SELECT MAX(h.fdatum) FROM doc_lines l JOIN doc_headers h ON h.dossierid = "
                                             "l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = "
                                             "l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND l.kl = 'K'"));
        ASSERT_TRUE(dates.next());
        // Twenty days before the latest invoice date, so that at least the newest invoices should
        // fall outside the limit. Without a real cut the test couldn't tell whether the job pays
        // attention to TotDocDatum.
        const double upTo = dates.value(0).toDouble() - 20;
        dates.finish();
        const auto [count, total] = openLines(upTo);
        auto job = relationJob<TAfdrukOVKL2Pars>(1107, QStringLiteral("OPENSTAANDE VERRICHTINGEN KLANTEN"), QString());
        job->BerDatum = today;
        job->BerWijze = 0;
        job->VanDocDatum = -1;
        job->TotDocDatum = upTo;
        job->MinDagen = -1;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        // The number of customers isn't known here, as the lambda counts lines. The check
        // therefore starts at the title of the total line and looks for the number of items and
        // the amount separately.
        const QString totalLine = o.words.mid(o.words.indexOf(QStringLiteral("Totaal openstaand")));
        EXPECT_TRUE(totalLine.contains(QStringLiteral("klanten/leveranciers, %1 posten)").arg(count))) << totalLine.toStdString();
        EXPECT_TRUE(totalLine.contains(reportAmount(total))) << totalLine.toStdString();
    }
    // The turnover of every customer in a period, as the turnover consultation reads it.
    auto turnover = [&](double van, double tot) {
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_GetOmzet_Periode(everyCustomer().get(), true, van, tot, result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        double omzet = 0;
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        for (t->First(); !t->Eof(); t->Next())
            omzet += t->FieldByName(QStringLiteral("omzetK")).AsFloat();
        return omzet;
    };
    const auto [van, tot] = yearDates();
    {
        SCOPED_TRACE("top list");
        const double all = turnover(van, tot);
        ASSERT_GT(all, 0);
        auto job = ksb::datasnap::makeRecord<TAfdrukTOPKLPars>();
        job->Initialiseren();
        job->RNr = 1106;
        job->RModule = QStringLiteral("KSB");
        job->KL = QStringLiteral("K");
        job->Top = 2;
        job->VanDatum = van;
        job->TotDatum = tot;
        job->FormatB = QStringLiteral("#,##0.00");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        // The amount between brackets is the turnover of all customers, not that of the two in the
        // list; the latter isn't checked here.
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal top 2 (van %1)").arg(reportAmount(all)))) << o.words.toStdString();
    }
    {
        SCOPED_TRACE("turnover over two periods");
        // Rounded down to a whole day, with the second period starting a day later, so the halves
        // join without overlap or gap. A year from day 100 to 464 has its middle at 282: the
        // periods are 100 to 282 and 283 to 464.
        const double middle = std::floor((van + tot) / 2);
        auto job = relationJob<TAfdrukOMZET2KLPars>(1104, QStringLiteral("OMZET MEERDERE PERIODES KLANTEN"), QString());
        for (const auto &[title, from, to] : {std::tuple{"Eerste helft", van, middle}, std::tuple{"Tweede helft", middle + 1, tot}}) {
            // A new record for each period, because it is moved into the job's list at the end of
            // the round and can't be used again.
            auto period = ksb::datasnap::makeRecord<TPeriode>();
            period->Titel = QLatin1String(title);
            period->BeginDat = from;
            period->EindDat = to;
            job->PeriodeList->Add(std::move(period));
        }
        const double first = turnover(van, middle), second = turnover(middle + 1, tot);
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Eerste helft")) && o.words.contains(QStringLiteral("Tweede helft")));
        // A column per period and one for their sum. The order of the amounts also proves that the
        // periods are printed in the order in which they were added.
        EXPECT_TRUE(o.words.contains(
            QStringLiteral("%1 %2 %3").arg(reportAmount(first), reportAmount(second), reportAmount(first + second))))
            << o.words.toStdString();
    }
}

// The print of a journal as one list: heading fields, then each document of the browser with its
// amount in the base currency, then the total over all of them.
TEST_F(Reports, TheJournalPrintListsEveryDocumentOfTheJournalWithItsTotal)
{
    const auto [soortdoc, dagb] = busiestJournal();
    auto job = journalJob(0, soortdoc, dagb);
    job->AfdrukkenPerMaand = false;
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("Afdruk dagboek ") + dagb)) << o.text.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("Demo BV")));
    EXPECT_TRUE(o.text.contains(QStringLiteral("Toestand op : voorlopig")));
    EXPECT_TRUE(o.text.contains(QStringLiteral("Blz. 1")));

    // Every document the browser shows for the journal, not only its first page of rows.
    const auto sets = browserRows(soortdoc, dagb);
    ASSERT_TRUE(sets);
    auto *rows = sets->GetDataSet(QStringLiteral("DOCH"));
    // More than two, because the job's own selection asks for rows 1 to 2. With fewer documents
    // the test couldn't show that the print goes past that page.
    ASSERT_GT(rows->RecordCount(), 2);
    double total = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString doc = rows->FieldByName(QStringLiteral("doc")).AsString().trimmed();
        if (doc != QLatin1String("*SCAN*")) {
            EXPECT_TRUE(o.text.contains(doc)) << doc.toStdString();
        }
        // A rate of zero or less counts as 1, so a document without a rate keeps its amount
        // instead of becoming 0.
        const double koers = rows->FieldByName(QStringLiteral("koers")).AsFloat();
        const double t = rows->FieldByName(QStringLiteral("totaal")).AsFloat() * (koers > 0 ? koers : 1);
        EXPECT_TRUE(o.text.contains(reportAmount(std::round(t * 100) / 100))) << t;
        // Rounded per document before adding, so that the total agrees with the printed amounts.
        // 99,99 at a rate of 1,0853 is 108,519 and counts as 108,52.
        total += std::round(t * 100) / 100;
    }
    EXPECT_TRUE(o.text.contains(QStringLiteral("Totaal dagboek (%1 documenten)").arg(rows->RecordCount())))
        << o.text.toStdString();
    EXPECT_TRUE(o.text.contains(reportAmount(total))) << reportAmount(total).toStdString();
}

// Takes the first document of the journal and expects its lines, added up per account, and its VAT
// grids. Both are printed because the job asks for them with GroupD2 and Druk_d3.
TEST_F(Reports, TheJournalPrintShowsEachDocumentsLinesAndAskedForItsVatGrids)
{
    const auto [soortdoc, dagb] = busiestJournal();
    QSqlQuery first = sql(QStringLiteral("SELECT volgnr FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND soortdoc = ? "
                                         "AND dagb = ? AND doc <> '*SCAN*' ORDER BY doc LIMIT 1"),
                          {soortdoc, dagb});
    ASSERT_TRUE(first.next());
    const int volgnr = first.value(0).toInt();
    first.finish();
    // The document's lines and grids as the entry window reads them (KSBDOCD2, KSBDOCD3).
    QSqlQuery lines = sql(QStringLiteral("SELECT brs, SUM(CASE WHEN dbbasis = 0 AND crbasis = 0 THEN db ELSE dbbasis END), "
                                         "SUM(CASE WHEN dbbasis = 0 AND crbasis = 0 THEN cr ELSE crbasis END) FROM doc_lines "
                                         "WHERE dossierid = 1 AND bjnr = 1 AND soortdoc = ? AND dagb = ? AND volgnr = ? "
                                         "GROUP BY brs"),
                          {soortdoc, dagb, volgnr});
    QStringList expected;
    while (lines.next()) {
        const double db = lines.value(1).toDouble(), cr = lines.value(2).toDouble();
        // One string per account, number first and then the amount: the debit if there is one of
        // at least half a cent, otherwise the credit. The loop at the end of the test takes it
        // apart again at the first space.
        expected << lines.value(0).toString().trimmed() + u' '
                        + (std::abs(db) >= 0.005 ? reportAmount(db) : reportAmount(cr));
    }
    lines.finish();
    // A booked document has two sides, so a single account would mean that the query picked up the
    // wrong lines.
    ASSERT_GT(expected.size(), 1);
    QSqlQuery grids = sql(QStringLiteral("SELECT rooster, SUM(bbasis) FROM doc_grids WHERE dossierid = 1 AND bjnr = 1 AND "
                                         "soortdoc = ? AND dagb = ? AND volgnr = ? GROUP BY rooster"),
                          {soortdoc, dagb, volgnr});
    QStringList gridTexts;
    while (grids.next())
        gridTexts << QStringLiteral("%1 : %2").arg(grids.value(0).toString().trimmed(), reportAmount(grids.value(1).toDouble()));
    grids.finish();
    auto job = journalJob(0, soortdoc, dagb);
    job->GroupD2 = true;
    job->Druk_d3 = true;
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    for (const QString &line : expected) {
        // Section 0 is the account number and section 1 up to the end the amount, so "400000
        // 1.210,00" gives "400000" and "1.210,00".
        const QString brs = line.section(u' ', 0, 0), amount = line.section(u' ', 1);
        // The account is looked for as a separate word, and its amount only from there on. An
        // equal amount printed earlier in the report doesn't count.
        const int at = o.words.indexOf(QStringLiteral(" ") + brs + u' ');
        ASSERT_GE(at, 0) << brs.toStdString();
        EXPECT_TRUE(o.words.indexOf(amount, at) >= 0) << line.toStdString();
    }
    for (const QString &grid : gridTexts)
        EXPECT_TRUE(o.words.contains(grid)) << grid.toStdString() << " " << o.words.left(2000).toStdString();
}

// With AfdrukkenPerMaand each month of the journal gets a heading and a subtotal of its own. Only
// their presence is checked; the amounts are the subject of the print over the whole journal.
TEST_F(Reports, TheJournalPrintPerMonthHasMonthlySubtotals)
{
    const auto [soortdoc, dagb] = busiestJournal();
    auto job = journalJob(0, soortdoc, dagb);
    job->AfdrukkenPerMaand = true;
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    QSqlQuery months = sql(QStringLiteral("SELECT DISTINCT bdatum FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 "
                                          "AND soortdoc = ? AND dagb = ?"),
                           {soortdoc, dagb});
    while (months.next()) {
        const QString day = reportDate(months.value(0).toDouble()); // dd/mm/yyyy
        // mid(3) drops the day and its slash, so dd/mm/yyyy becomes mm/yyyy. Several dates of one
        // month lead to the same check, which does no harm.
        EXPECT_TRUE(o.text.contains(QStringLiteral("Maand ") + day.mid(3))) << day.toStdString();
        EXPECT_TRUE(o.text.contains(QStringLiteral("Totaal ") + day.mid(3))) << day.toStdString();
    }
}

// The name has what can go wrong on the way into a PDF: accented letters, quotes, and the
// parentheses and backslash that have a meaning of their own in a PDF text string. After
// extraction it must be the same, character for character.
TEST_F(Reports, ARelationsNamePrintsAsTyped)
{
    const auto [soortdoc, dagb] = busiestJournal();
    const QString name = QStringLiteral("Café \"L'Étoile\" (Gent) \\ 2");
    // The relation's name is its line's comment, as the browser reads it.
    QSqlQuery q = sql(QStringLiteral("UPDATE doc_lines SET oms = ? WHERE rowid = (SELECT rowid FROM doc_lines WHERE "
                                     "dossierid = 1 AND bjnr = 1 AND soortdoc = ? AND dagb = ? AND kl <> '' LIMIT 1)"),
                      {name, soortdoc, dagb});
    ASSERT_EQ(q.numRowsAffected(), 1);
    q.finish();
    const Outcome o = run(*journalJob(0, soortdoc, dagb));
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(name)) << o.text.toStdString();
}

// Report 1100 of module DOS is the address list, while 1100 of module KSB is the customers'
// balance: a report number has meaning only together with its module. The name with special
// characters is tried here as well, through another column and another report.
TEST_F(Reports, TheAddressListPrintsTheRelationsOfTheWindowsSelectionAsTyped)
{
    const QString name = QStringLiteral("Café \"L'Étoile\" (Gent) \\ 2");
    QSqlQuery renamed = sql(QStringLiteral("UPDATE dosadr SET naam1 = ? WHERE rowid = (SELECT rowid FROM dosadr WHERE "
                                           "dossierid = 1 AND kl = 'K' ORDER BY klnr LIMIT 1)"),
                            {name});
    ASSERT_EQ(renamed.numRowsAffected(), 1);
    renamed.finish();
    auto job = ksb::datasnap::makeRecord<TAfdrukDOSlijstPars>();
    job->RNr = 1100;
    job->RModule = QStringLiteral("DOS");
    job->RNaam = QStringLiteral("ADRESLIJST");
    job->RSoort = 3;
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(name)) << o.text.toStdString();

    // The relations the relations window lists for the same selection.
    TDOSServerMethodsClient dos(&connection, false);
    std::unique_ptr<TResult> result;
    // Reads with the very selection record that went out with the job, so the list and the report
    // can't differ in what they asked for.
    auto sets = dos.D_GetDSAdr2(job->Selectie.get(), result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *list = sets->GetDataSet(QStringLiteral("DOSADR"));
    int relations = 0;
    for (list->First(); !list->Eof(); list->Next()) {
        // Rows with a contact id are contact persons of a relation. They aren't relations
        // themselves, so they count neither for the number nor for the customer numbers to be
        // found.
        if (list->FieldByName(QStringLiteral("contactid")).AsInteger() != 0)
            continue;
        ++relations;
        const QString klnr = list->FieldByName(QStringLiteral("klnr")).AsString().trimmed();
        EXPECT_TRUE(o.text.contains(klnr)) << klnr.toStdString();
    }
    EXPECT_GT(relations, 1);
    EXPECT_TRUE(o.text.contains(QStringLiteral("%1 relaties").arg(relations)));
}

// Report number 1 on a journal selection checks it instead of printing it. A document with a fault
// is a finding, not a failure: the job still ends with status 3 and the report names the document.
TEST_F(Reports, TheJournalCheckCountsTheDocumentsAndNamesTheirFindings)
{
    const auto [soortdoc, dagb] = busiestJournal();
    // One document put out of balance: the check names it.
    QSqlQuery doc = sql(QStringLiteral("SELECT volgnr, doc FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND "
                                       "soortdoc = ? AND dagb = ? AND doc <> '*SCAN*' ORDER BY doc LIMIT 1"),
                        {soortdoc, dagb});
    ASSERT_TRUE(doc.next());
    const QVariant volgnr = doc.value(0);
    const QString number = doc.value(1).toString().trimmed();
    doc.finish();
    // Adds 10 to one debit line, leaving the credits alone, so debit and credit differ by 10. The
    // test db > 0 makes sure that the change lands on an existing debit amount.
    sql(QStringLiteral("UPDATE doc_lines SET db = db + 10 WHERE rowid = (SELECT rowid FROM doc_lines WHERE "
                       "dossierid = 1 AND bjnr = 1 AND soortdoc = ? AND dagb = ? AND volgnr = ? AND db > 0 LIMIT 1)"),
        {soortdoc, dagb, volgnr});
    auto job = journalJob(1, soortdoc, dagb);
    job->RNaam = QStringLiteral("Controle Verkopen");
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("Controle Verkopen")));
    EXPECT_TRUE(o.text.contains(QStringLiteral("documenten gecontroleerd"))) << o.text.toStdString();
    EXPECT_TRUE(o.text.contains(number));
    EXPECT_TRUE(o.text.contains(QStringLiteral("niet in evenwicht"))) << o.text.toStdString();
}

// Reports 1201 and 1202 show the same accounts and balances as the ledger window in different
// forms, so one list of accounts serves as the expectation for both.
TEST_F(Reports, TheLedgerBalanceShowsTheBalancesOfTheLedgerWindow)
{
    // The ledger window's list with the fiscal year's balances, only accounts with one.
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    std::unique_ptr<TResult> result;
    auto sets = proxy().B_AR_Get(QStringLiteral("%"), 0, 0, true, false, true, true, 0, 0, result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *accounts = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_GT(accounts->RecordCount(), 3);

    for (const int rnr : {1201, 1202}) {
        SCOPED_TRACE(rnr);
        auto job = ksb::datasnap::makeRecord<TAfdrukBALANSarPars>();
        job->RNr = rnr;
        job->RNaam = rnr == 1201 ? QStringLiteral("BALANSTOTALEN GROOTBOEK") : QStringLiteral("BALANS GROOTBOEK");
        job->RefBjnr = 1;
        job->Sel = QStringLiteral("%");
        job->Locked = true;
        job->SoortSel = 1;
        job->DocStatus = 1; // every booked document, as the window counts them
        job->FormatB = QStringLiteral("#,##0.00");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.text.contains(job->RNaam));
        // Reset for each report, as the same rows are walked through twice.
        double debit = 0, credit = 0;
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            const QString brs = accounts->FieldByName(QStringLiteral("brs")).AsString().trimmed();
            // The report prints amounts without a sign, in a debit or a credit column, so the
            // absolute value is looked for. A balance of -250,00 appears as 250,00 and adds to the
            // credit total.
            const double saldo = accounts->FieldByName(QStringLiteral("Saldo")).AsFloat();
            EXPECT_TRUE(o.text.contains(brs)) << brs.toStdString();
            EXPECT_TRUE(o.text.contains(reportAmount(std::abs(saldo)))) << brs.toStdString() << " " << saldo;
            (saldo > 0 ? debit : credit) += std::abs(saldo);
        }
        EXPECT_TRUE(o.text.contains(QStringLiteral("Totaal (%1 rekeningen)").arg(accounts->RecordCount())));
        EXPECT_TRUE(o.text.contains(reportAmount(debit))) << reportAmount(debit).toStdString();
        EXPECT_TRUE(o.text.contains(reportAmount(credit))) << reportAmount(credit).toStdString();
    }
}

// The balances window's request: the demo's own structure and a layout, the fiscal year
// as one period or two quarters side by side.
std::unique_ptr<TRBalans> balanceJob(const char *structSoort, int structNr, const char *layoutSoort, int layoutNr,
                                     const std::vector<std::pair<double, double>> &periods)
{
    auto pars = ksb::datasnap::makeRecord<TRBalans>();
    pars->RNr = 2500;
    pars->RNaam = QStringLiteral("Balans met financiële resultaten");
    pars->StructSoort = QLatin1String(structSoort);
    pars->StructNr = structNr;
    pars->StructVersie = QStringLiteral("Eigen versie");
    pars->LayoutSoort = QLatin1String(layoutSoort);
    pars->LayoutNr = layoutNr;
    pars->BalMunt = QStringLiteral("EUR");
    pars->BalFormat = QStringLiteral("#,##0.00");
    pars->BalStatus = 1; // every booked document
    pars->BJRef = QStringLiteral("0001");
    for (const auto &[from, to] : periods) {
        auto p = ksb::datasnap::makeRecord<TPeriode>();
        p->BJ = 1;
        p->BeginDat = from;
        p->EindDat = to;
        // The title of the column is the month in which the period starts: the last seven
        // characters of dd/mm/yyyy are mm/yyyy.
        p->Titel = reportDate(from).right(7);
        pars->AddPeriode(std::move(p));
    }
    return pars;
}

// One structure in several layouts and period choices. The expected amounts come from the booking
// lines themselves through booked(), not from another server method, and the last steps use a
// second structure that the test makes itself.
TEST_F(Reports, TheBalanceFollowsItsStructureLayoutAndPeriods)
{
    QSqlQuery year = sql(QStringLiteral("SELECT van, tot FROM boekjaren WHERE dossierid = 1 AND nr = 1"));
    ASSERT_TRUE(year.next());
    const double from = year.value(0).toDouble(), to = year.value(1).toDouble();
    year.finish();
    // Debit less credit of the booked lines of an account range in a period.
    const auto booked = [&](const char *van, const char *tot, double a, double b) {
        QSqlQuery q = sql(QStringLiteral("SELECT COALESCE(SUM(l.dbbasis - l.crbasis), 0) FROM doc_lines l JOIN doc_headers "
                                         "h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc "
                                         "AND h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND "
                                         "h.status >= 1 AND trim(l.brs) BETWEEN ? AND ? AND l.datum BETWEEN ? AND ?"),
                          {QLatin1String(van), QLatin1String(tot), a, b});
        return q.next() ? std::round(q.value(0).toDouble() * 100) / 100 : 0.0;
    };

    // The whole year in the trial-balance layout: debit, credit and balance columns.
    const Outcome year1 = run(*balanceJob("M", 1, "I", 1, {{from, to}}));
    ASSERT_EQ(year1.status, 3) << year1.errorlog.toStdString();
    for (const char *text : {"ACTIEF", "Vaste activa", "Totaal Actief", "PASSIEF", "Handelsschulden", "RESULTAAT",
                             "Financiële resultaten", "Resultaat van het boekjaar", "Debet", "Credit", "Saldo"})
        EXPECT_TRUE(year1.text.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(year1.text.contains(reportAmount(booked("200000", "599999", from, to))));
    EXPECT_TRUE(year1.text.contains(reportAmount(booked("400000", "419999", from, to)))); // Handelsvorderingen
    // Liabilities and the result read as credit balances.
    EXPECT_TRUE(year1.text.contains(reportAmount(-booked("440000", "449999", from, to)))); // Handelsschulden
    EXPECT_TRUE(year1.text.contains(reportAmount(-booked("600000", "799999", from, to))));

    // Two quarters in a layout with one balance column, their difference and percentage.
    const double q3 = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 7, 1));
    const double q4 = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 10, 1));
    // The later quarter comes first. The difference column is the first period less the second, so
    // with results of 900,00 and 700,00 it shows 200,00; in the other order the sign would change.
    auto two = balanceJob("M", 1, "M", 1, {{q4, to}, {q3, q4 - 1}});
    two->Verschil = true;
    two->Percentages = true;
    const Outcome quarters = run(*two);
    ASSERT_EQ(quarters.status, 3) << quarters.errorlog.toStdString();
    EXPECT_TRUE(quarters.text.contains(QStringLiteral("Verschil")));
    const double result4 = -booked("600000", "799999", q4, to), result3 = -booked("600000", "799999", q3, q4 - 1);
    EXPECT_TRUE(quarters.text.contains(reportAmount(result4)));
    EXPECT_TRUE(quarters.text.contains(reportAmount(result3)));
    EXPECT_TRUE(quarters.text.contains(reportAmount(result4 - result3)));

    // Added up, the second column is the half year.
    auto cumulated = balanceJob("M", 1, "M", 1, {{q3, q4 - 1}, {q4, to}});
    cumulated->Cumul = true;
    const Outcome sum = run(*cumulated);
    ASSERT_EQ(sum.status, 3) << sum.errorlog.toStdString();
    EXPECT_TRUE(sum.text.contains(reportAmount(-booked("600000", "799999", q3, to))));

    // The structure's "Nieuwe Pagina" starts the liabilities on a page of their own, and its
    // "Lijn" rules the page (a copy of the demo's structure with the two lines added).
    sql(QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie, paroms, van, tot, niv, dossier, subtot, ht) "
                       "SELECT dossierid, soort, 2, lynnr * 10, actie, paroms, van, tot, niv, dossier, subtot, ht FROM balsd "
                       "WHERE dossierid = 1 AND soort = 'M' AND nr = 1"));
    // The header of the copy. Structure number 2 now has a title as well as lines, like the one it
    // was copied from.
    sql(QStringLiteral("INSERT INTO balsh (dossierid, soort, nr, oms) SELECT dossierid, soort, 2, oms FROM balsh WHERE dossierid = 1 AND soort = 'M' "
                       "AND nr = 1"));
    sql(QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie) SELECT 1, 'M', 2, lynnr - 5, 5 FROM balsd "
                       "WHERE dossierid = 1 AND soort = 'M' AND nr = 2 AND actie = 4 AND upper(paroms) = 'PASSIEF'"));
    // Action 6 is the ruled line. Number 15 puts it between the first two copied lines, 10 and 20.
    sql(QStringLiteral("INSERT INTO balsd (dossierid, soort, nr, lynnr, actie) VALUES (1, 'M', 2, 15, 6)"));
    const Outcome paged = run(*balanceJob("M", 2, "I", 1, {{from, to}}));
    ASSERT_EQ(paged.status, 3) << paged.errorlog.toStdString();
    ASSERT_GE(paged.pages, 2);
    EXPECT_TRUE(paged.pageTexts.front().contains(QStringLiteral("Vaste activa")));
    // Finds the first page on which the liabilities occur. It must exist, must not be the first
    // page, and must not hold the fixed assets; together this shows that the break came before the
    // heading.
    const auto liabilities = std::find_if(paged.pageTexts.begin(), paged.pageTexts.end(),
                                          [](const QString &page) { return page.contains(QStringLiteral("PASSIEF")); });
    ASSERT_NE(liabilities, paged.pageTexts.end());
    EXPECT_NE(liabilities, paged.pageTexts.begin());
    EXPECT_FALSE(liabilities->contains(QStringLiteral("Vaste activa")));

    // A structure without lines, or no period, is no balance.
    const int archived = reportCount();
    const Outcome none = run(*balanceJob("M", 99, "I", 1, {{from, to}}));
    EXPECT_EQ(none.status, 99);
    EXPECT_TRUE(none.errorlog.contains(QStringLiteral("De structuur heeft geen lijnen."))) << none.errorlog.toStdString();
    const Outcome noPeriod = run(*balanceJob("M", 1, "I", 1, {}));
    EXPECT_EQ(noPeriod.status, 99);
    EXPECT_TRUE(noPeriod.errorlog.contains(QStringLiteral("Er is geen periode gekozen."))) << noPeriod.errorlog.toStdString();
    EXPECT_EQ(reportCount(), archived);
}

// Adds analytic lines to a purchase document and reads them through two reports: the matrix of
// accounts by analytic account, and the analytic history. The lines are chosen so that both the
// plan and the range must do their work.
TEST_F(Reports, TheAnalyticMatrixAndHistoryShowTheAnalyticLinesOfThePlansRange)
{
    QSqlQuery doc = sql(QStringLiteral("SELECT soortdoc, dagb, volgnr, bdatum FROM doc_headers WHERE dossierid = 1 AND "
                                       "bjnr = 1 AND soortdoc = 'A' ORDER BY volgnr LIMIT 1"));
    ASSERT_TRUE(doc.next());
    const QVariantList key{doc.value(0), doc.value(1), doc.value(2)};
    doc.finish();
    // Two lines of plan KOST, 60,00 and 40,00, which make 100,00 on account 610000, and one of
    // plan PROJ. The 99,00 of the latter would show up in the total if the report mixed the plans.
    const struct {
        int volgnr2;
        const char *plan, *arek;
        double db;
    } lines[] = {{1, "KOST", "100100", 60}, {2, "KOST", "100200", 40}, {3, "PROJ", "200001", 99}};
    for (const auto &l : lines)
        sql(QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                           "plankode, arek, db) VALUES (1, 1, ?, ?, ?, 1, 0, ?, '610000', ?, ?, ?)"),
            key + QVariantList{l.volgnr2, QLatin1String(l.plan), QLatin1String(l.arek), l.db});
    // A generic lambda, as the two records are of different types but have the same field names.
    // The range of analytic accounts is the only choice left to the caller.
    const auto fill = [](auto &job, int rnr, const char *from, const char *to) {
        job.RNr = rnr;
        job.RSoort = 1;
        job.RefBjnr = 1;
        job.PlanKode = QStringLiteral("KOST");
        job.PlanOms = QStringLiteral("Kostenplaatsen");
        job.VanARek = QLatin1String(from);
        job.TotARek = QLatin1String(to);
        job.VanBrs = QStringLiteral("100000");
        job.TotBrs = QStringLiteral("799999");
        job.DocStatus = 1;
        job.FormatB = QStringLiteral("#,##0.00");
    };
    auto matrix = ksb::datasnap::makeRecord<TAfdrukANLMatrixPars>();
    fill(*matrix, 2000, "100100", "100200");
    Outcome o = run(*matrix);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    for (const char *seen : {"Analytische matrix", "610000", "100100", "Administratie", "100200", "Verkoop"})
        EXPECT_TRUE(o.text.contains(QLatin1String(seen))) << seen;
    EXPECT_TRUE(o.text.contains(reportAmount(100))) << "the ledger account's total";
    EXPECT_FALSE(o.text.contains(QStringLiteral("200001"))) << "another plan";

    auto history = ksb::datasnap::makeRecord<TAfdrukHTANL2Pars>();
    fill(*history, 2010, "100200", "100200");
    // Leaves out documents of kind A, to which all the inserted lines belong. This report then
    // still succeeds, with a line saying that there are no analytic bookings, whereas the account
    // histories fail with status 99 when they find nothing.
    history->SoortDocA = false;
    o = run(*history);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("geen analytische boekingen"))) << "no purchase documents asked";
    // The same record is queued a second time with kind A included. Only account 100200 is in the
    // range, so 40,00 is expected and the name of 100100 must be absent.
    history->SoortDocA = true;
    o = run(*history);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("100200 - Verkoop")));
    EXPECT_TRUE(o.text.contains(reportAmount(40)));
    EXPECT_FALSE(o.text.contains(QStringLiteral("Administratie"))) << "outside the range";
}

// Runs jobs that can't give a report: unknown numbers, selections without documents, and records
// without the fields their report needs. Each must end in status 99, give its reason, and leave
// the archive as it was.
TEST_F(Reports, AReportThatCannotBeMadeFailsWithItsReasonAndLeavesNoFile)
{
    struct Case {
        const char *name;
        int rnr;
        const char *module;
        // Null means that the job is a plain TRPars without a journal selection. That is the cause
        // of failure in the cases about absent parameters; GEEN is a journal without documents and
        // passes that check.
        const char *dagb; // a journal print of this journal
        const char *reason;
    };
    const Case cases[] = {
        {"unknown number", 4242, "KSB", nullptr, "Rapport 4242 is niet beschikbaar"},
        {"a ledger number in another module", 2051, "DOS", nullptr, "Rapport 2051 is niet beschikbaar"},
        {"journal print without documents", 0, "KSB", "GEEN", "Er zijn geen documenten om af te drukken"},
        {"journal check without documents", 1, "KSB", "GEEN", "Er zijn geen documenten om te controleren"},
        {"journal print without its selection", 0, "KSB", nullptr, "De parameters van de dagboekafdruk ontbreken"},
        {"balance without its fiscal year", 1201, "KSB", nullptr, "De parameters van het grootboekrapport ontbreken"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TRPars> pars;
        if (c.dagb) {
            pars = journalJob(c.rnr, QStringLiteral("V"), QLatin1String(c.dagb));
        } else {
            pars = ksb::datasnap::makeRecord<TRPars>();
            pars->RNr = c.rnr;
            pars->MSoort = 0;
        }
        // Set for both kinds of record after the choice, since journalJob leaves the module open.
        pars->RModule = QLatin1String(c.module);
        const int archived = reportCount();
        const Outcome o = run(*pars);
        EXPECT_EQ(o.status, 99);
        EXPECT_TRUE(o.errorlog.contains(QLatin1String(c.reason))) << o.errorlog.toStdString();
        EXPECT_EQ(reportCount(), archived);
    }

    // The account histories without the account, the unit or the plan they print.
    std::vector<std::pair<std::unique_ptr<TRPars>, QString>> histories;
    histories.emplace_back(historyJob<TAfdrukHTARPars>(2052, QStringLiteral("Historiek Grootboek"), QString()),
                           QStringLiteral("Er is geen grootboekrekening gekozen"));
    histories.emplace_back(historyJob<TAfdrukHTARPars>(2052, QStringLiteral("Historiek Grootboek"), QStringLiteral("999999")),
                           QStringLiteral("Grootboekrekening 999999 bestaat niet"));
    histories.emplace_back(historyJob<TAfdrukHTHOEVARPars>(2053, QStringLiteral("HISTORIEK HOEVEELHEDEN"), busiestAccount()),
                           QStringLiteral("Er is geen hoeveelheid gekozen"));
    histories.emplace_back(
        historyJob<TAfdrukHTANLPars>(2054, QStringLiteral("ANALYTISCHE HISTORIEK GROOTBOEKREKENING"), busiestAccount()),
        QStringLiteral("Er is geen analytisch plan gekozen"));
    auto unbooked = historyJob<TAfdrukHTANLPars>(2054, QStringLiteral("ANALYTISCHE HISTORIEK GROOTBOEKREKENING"),
                                                 busiestAccount());
    // A plan is chosen here, so the job gets past the check on a plan and fails for the other
    // reason: this account has no lines in that plan.
    unbooked->PlanKode = QStringLiteral("PROJ");
    histories.emplace_back(std::move(unbooked), QStringLiteral("Er zijn geen analytische boekingen van plan PROJ"));
    for (auto &[pars, reason] : histories) {
        SCOPED_TRACE(reason.toStdString());
        const int archived = reportCount();
        const Outcome o = run(*pars);
        EXPECT_EQ(o.status, 99);
        EXPECT_TRUE(o.errorlog.contains(reason)) << o.errorlog.toStdString();
        EXPECT_EQ(reportCount(), archived);
    }
}

// The ledger window's accounts of the first fiscal year with their balances over the year.
std::map<QString, double> ledgerBalances(TKSBServerMethodsClient proxy)
{
    // As in the ledger balance test, the year is opened first and the list then read with its
    // balances.
    EXPECT_TRUE(proxy.B_BJ_Openen(1)->IsSuccess);
    std::unique_ptr<TResult> result;
    auto sets = proxy.B_AR_Get(QStringLiteral("%"), 0, 0, true, false, true, true, 0, 0, result);
    EXPECT_TRUE(result && result->IsSuccess && sets);
    std::map<QString, double> out;
    if (!sets)
        return out;
    auto *accounts = sets->GetDataSet(QStringLiteral("QRY"));
    for (accounts->First(); !accounts->Eof(); accounts->Next())
        out[accounts->FieldByName(QStringLiteral("brs")).AsString().trimmed()] =
            std::round(accounts->FieldByName(QStringLiteral("Saldo")).AsFloat() * 100) / 100;
    return out;
}

// A job of the ledger window's dialogs over the first fiscal year, every booked document.
template <class Pars>
std::unique_ptr<Pars> yearJob(int rnr, const QString &naam, double van, double tot)
{
    auto job = ksb::datasnap::makeRecord<Pars>();
    job->Initialiseren();
    job->RNr = rnr;
    job->RSoort = 3;
    job->RNaam = naam;
    job->RefBjnr = 1;
    job->VanDatum = van;
    job->TotDatum = tot;
    job->DocStatus = 1;
    job->FormatB = QStringLiteral("#,##0.00");
    return job;
}

// Two reports that rest on the same balances: the export, where each account counts, and the
// result of a sole proprietorship, where just classes 6 and 7 count and some amounts from the
// dialog are deducted.
TEST_F(Reports, TheLedgerExportAndTheSoleProprietorshipsResultHoldTheLedgerWindowsBalances)
{
    const auto balances = ledgerBalances(proxy());
    ASSERT_GT(balances.size(), 5u);
    const auto [van, tot] = yearDates();
    {
        SCOPED_TRACE("the export of the accounts booked on");
        auto job = yearJob<TAfdrukBALANSarPars>(2055, QStringLiteral("EXPORT GROOTBOEK (Standaard XML)"), van, tot);
        job->SoortSel = 0;
        // The limits of the account range, as text. They span the classes 1 to 7, so the accounts
        // in the ledger window's balances should all fall within it.
        job->Par1S = QStringLiteral("100000");
        job->Par2S = QStringLiteral("799999");
        job->Par1D = 1;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Toepassing : Excel (XML formaat)")));
        double debit = 0, credit = 0;
        for (const auto &[brs, saldo] : balances) {
            EXPECT_TRUE(o.words.contains(brs + QLatin1Char(' '))) << brs.toStdString();
            (saldo > 0 ? debit : credit) += std::abs(saldo);
        }
        // Booked on and back to nothing, an account is exported without a balance.
        EXPECT_TRUE(o.words.contains(QStringLiteral("rekeningen) %1 %2").arg(reportAmount(debit), reportAmount(credit))))
            << o.words.toStdString();
    }
    {
        SCOPED_TRACE("the profit and loss of a sole proprietorship");
        // A balance is debit less credit, so revenues in class 7 are negative and are subtracted
        // to become positive, while costs in class 6 are added as they are. An account 700000 with
        // -5.000,00 gives revenues of 5.000,00.
        double revenues = 0, costs = 0;
        for (const auto &[brs, saldo] : balances) {
            if (brs.startsWith(u'7'))
                revenues -= saldo;
            if (brs.startsWith(u'6'))
                costs += saldo;
        }
        ASSERT_NE(revenues, 0);
        auto job = yearJob<TRFiscaleBalansPars>(2501, QStringLiteral("Winst- en Verliesrekening Eenmanszaken"), van, tot);
        job->LayoutHoofding = 1;
        // The three adjustments come to 1.200,00 + 800,50 + 99,50 = 2.100,00, the amount by which
        // the last line must be lower than the result of the books.
        job->Bezoldiging_mini = 1200;
        job->SocialeBijdragen = 800.5;
        job->InvAftrek_eenmalige = 99.5;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal opbrengsten ") + reportAmount(revenues))) << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal kosten ") + reportAmount(costs)));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Resultaat volgens de boekhouding ") + reportAmount(revenues - costs)));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Sociale bijdragen -800,50")));
        EXPECT_TRUE(o.words.contains(QStringLiteral("Resultaat na aanpassingen ")
                                     + reportAmount(revenues - costs - 1200 - 800.5 - 99.5)));
    }
}

// The list of accounts per group, limited to a range of groups that leaves out the first. Both
// layouts are run; they differ by a column with the search name.
TEST_F(Reports, TheAccountGroupsListShowsEachGroupOfItsRangeWithItsAccounts)
{
    // A QMap keeps its keys sorted, so firstKey() and lastKey() are the lowest and highest group
    // number. At least two groups are needed, or the range below would be empty.
    QMap<int, QString> groups;
    for (QSqlQuery q = sql(QStringLiteral("SELECT groepid, oms FROM ksbargroepen WHERE dossierid = 1")); q.next();)
        groups[q.value(0).toInt()] = q.value(1).toString().trimmed();
    ASSERT_GE(groups.size(), 2);
    // One account moved into the last group, as the account card would.
    const int last = groups.lastKey();
    // Gives the last group at least one account, so that there is something to find in it. The
    // list of its accounts is read after this change and thus includes 400000.
    sql(QStringLiteral("UPDATE bjar SET groep = ? WHERE dossierid = 1 AND bjnr = 1 AND brs = '400000'"), {last});
    QStringList inLast;
    for (QSqlQuery q = sql(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND groep = ?"), {last});
         q.next();)
        inLast << q.value(0).toString().trimmed();
    for (const int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        auto job = ksb::datasnap::makeRecord<TARRPars>();
        job->RNr = 1200;
        job->RSoort = 3;
        job->RNaam = QStringLiteral("LIJST GROOTBOEKREKENINGEN (per groep)");
        job->RefBjnr = 1;
        job->Layout = layout;
        // One past the lowest group number, so that group falls outside the range and its heading
        // must be absent.
        job->Par1D = groups.firstKey() + 1;
        job->Par2D = last;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_FALSE(o.words.contains(QStringLiteral("Groep %1 - ").arg(groups.firstKey()))) << "outside the range";
        EXPECT_TRUE(o.words.contains(QStringLiteral("Groep %1 - %2").arg(last).arg(groups.value(last))));
        for (const QString &brs : inLast)
            EXPECT_TRUE(o.words.contains(brs)) << brs.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("%1 rekeningen in groep %2").arg(inLast.size()).arg(last)));
        // Compares presence with the expected presence, so it also fails when the column turns up
        // in layout 0.
        EXPECT_EQ(o.words.contains(QStringLiteral("Zoeknaam")), layout == 1);
    }
}

// Checks the accounting check and the centralisation of the journals against one figure, the total
// debit of the booked documents. The demo must first pass, then one line is moved and the check
// must report it.
TEST_F(Reports, TheAccountingCheckAndTheJournalsCentralisationAgreeWithTheBookings)
{
    const auto [van, tot] = yearDates();
    double debit = 0;
    // Debit times the rate of its document, over documents with status 1 or higher. The query
    // lives in the head of the loop, so it is closed as soon as the one row has been read.
    for (QSqlQuery q = sql(QStringLiteral("SELECT SUM(l.db * h.koers) FROM doc_lines l JOIN doc_headers h ON "
                                          "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                          "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND l.bjnr = 1 AND "
                                          "h.status >= 1"));
         q.next();)
        debit = std::round(q.value(0).toDouble() * 100) / 100;
    ASSERT_GT(debit, 0);
    {
        SCOPED_TRACE("the accounting check, every check ticked");
        auto job = ksb::datasnap::makeRecord<TRPars>();
        job->RNaam = QStringLiteral("Controle Boekhouding ");
        job->RSoort = 3;
        job->RNr = 100;
        job->Par1B = job->Par2B = job->Par3B = job->Par4B = true;
        job->Par4S = job->Par5S = QStringLiteral("J");
        job->Par1S = QStringLiteral("0001");
        job->Par2S = QStringLiteral("#,##0.00");
        // Just before the end of the last day, so that bookings with a time on that day fall
        // within the check.
        job->Par1D = tot + 0.99999;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        // The same amount twice and then zero: debit equals credit. Both places are %1, so a
        // single arg() fills them.
        EXPECT_TRUE(o.words.contains(QStringLiteral("Alle geboekte lijnen %1 %1 0,00").arg(reportAmount(debit))))
            << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Het grootboek is in evenwicht.")));
        for (const char *section : {"Controleren Documenten", "Vergelijk Saldo Klanten met Grootboek Klanten",
                                    "Vergelijk Saldo Leveranciers met Grootboek Leveranciers",
                                    "Controleer Centralisatie rekeningen Klanten & Leveranciers",
                                    "Controleer Grootboekrekening Klanten & Leveranciers"})
            EXPECT_TRUE(o.words.contains(QLatin1String(section))) << section;
        EXPECT_TRUE(o.words.contains(QStringLiteral("Alle centralisatierekeningen bestaan.")));
        // The demo passes its own check: the relations' balances agree with their accounts.
        EXPECT_TRUE(o.words.contains(QStringLiteral("Geen fouten gevonden."))) << o.words.toStdString();
        EXPECT_FALSE(o.words.contains(QStringLiteral("FOUT :"))) << o.words.toStdString();

        // A customer's line moved off the customers' account shows in both relation checks.
        sql(QStringLiteral("UPDATE doc_lines SET brs = '499000' WHERE rowid = (SELECT l.rowid FROM doc_lines l JOIN "
                           "doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc "
                           "AND h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND l.bjnr = 1 AND "
                           "l.kl = 'K' AND h.status >= 1 AND l.db > 0 ORDER BY l.volgnr LIMIT 1)"));
        const Outcome moved = run(*job);
        ASSERT_EQ(moved.status, 3) << moved.errorlog.toStdString();
        EXPECT_TRUE(moved.words.contains(QStringLiteral("FOUT : De saldi verschillen met"))) << moved.words.toStdString();
        EXPECT_TRUE(moved.words.contains(QStringLiteral("op rekening 499000")));
        EXPECT_TRUE(moved.words.contains(QStringLiteral("controle(s) met fouten")));
    }
    {
        SCOPED_TRACE("the journals' centralisation over the year");
        auto job = ksb::datasnap::makeRecord<TRPars>();
        job->RNaam = QStringLiteral("Centralisaties Dagboeken");
        job->RSoort = 5;
        job->RNr = 5;
        job->Par1D = van;
        job->Par2D = tot;
        job->Par2S = QStringLiteral("EUR");
        job->Par4S = QStringLiteral("#,##0.00");
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        // In the centralisation too, debit and credit come to the same total, that of the whole
        // year over all journals.
        EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal %1 %1").arg(reportAmount(debit)))) << o.words.toStdString();
        for (QSqlQuery q = sql(QStringLiteral("SELECT DISTINCT soortdoc, dagb FROM doc_headers WHERE dossierid = 1 AND "
                                              "bjnr = 1 AND status >= 1"));
             q.next();)
            EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal dagboek %1 %2").arg(q.value(0).toString(),
                                                                                   q.value(1).toString().trimmed())))
                << q.value(1).toString().toStdString();
    }
}

// Puts one customer in the second centralisation and leaves another in the first, so that the
// choice of centralisation must show one and hide the other. The same customer gets a small credit
// limit, which the open items must report as exceeded.
TEST_F(Reports, TheRelationsReportsChooseByCentralisationAndPrintTheCreditLimits)
{
    const double today = ksb::rtl::dateToDateTime(QDate::currentDate());
    // The customer with the most open lines goes to the second centralisation, with a small
    // limit; another keeps the first.
    QSqlQuery top = sql(QStringLiteral("SELECT klnr FROM doc_lines WHERE dossierid = 1 AND kl = 'K' GROUP BY klnr "
                                       "ORDER BY COUNT(*) DESC, klnr LIMIT 2"));
    ASSERT_TRUE(top.next());
    const QString moved = top.value(0).toString().trimmed();
    ASSERT_TRUE(top.next());
    const QString stayed = top.value(0).toString().trimmed();
    top.finish();
    // Makes sure that the customer has a row, without touching one that exists already; the UPDATE
    // that follows then changes exactly that row. An UPDATE alone would do nothing for a customer
    // without one.
    sql(QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (1, 'K', ?)"), {moved});
    sql(QStringLiteral("UPDATE dosadrksb SET cent = 2, limiet = 10 WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"), {moved});
    for (const int chosen : {2, 1}) {
        SCOPED_TRACE(chosen);
        auto job = relationJob<TAfdrukKLPars>(1100, QStringLiteral("BALANS KLANTEN"), QString());
        job->BerDatum = today;
        // All booked documents, in place of the definitive ones that relationJob asks for, as the
        // two customers were chosen by counting lines whatever their status.
        job->DocStatus = 1;
        job->CentK = chosen;
        job->CentKOms = QStringLiteral("Klanten %1").arg(chosen);
        job->CentL = -1;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Centralisatie Klanten : Klanten %1").arg(chosen)));
        // The blank after the number keeps a longer number with the same beginning from counting
        // as a match. The comparison demands absence in one round as much as presence in the
        // other.
        EXPECT_EQ(o.words.contains(moved + QLatin1Char(' ')), chosen == 2) << o.words.toStdString();
        EXPECT_EQ(o.words.contains(stayed + QLatin1Char(' ')), chosen == 1);
    }
    {
        SCOPED_TRACE("open items with their limits");
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_OV_KL2(everyCustomer().get(), QStringLiteral("V"), today, -1, -1, 30, 60, 90, 2, 0, result);
        ASSERT_TRUE(result && result->IsSuccess && sets);
        auto *open = sets->GetDataSet(QStringLiteral("QRY"));
        double balance = 0;
        for (open->First(); !open->Eof(); open->Next())
            if (open->FieldByName(QStringLiteral("klnr")).AsString().trimmed() == moved)
                balance += open->FieldByName(QStringLiteral("dbbasis")).AsFloat()
                           - open->FieldByName(QStringLiteral("crbasis")).AsFloat();
        // The balance must be above the limit of 10, or the report would have no excess to
        // mention. With 250,00 open the line ends on "Limiet overschreden met 240,00".
        ASSERT_GT(balance, 10);
        auto job = relationJob<TAfdrukOVKLPars>(1102, QStringLiteral("OPENSTAANDE VERRICHTINGEN KLANTEN"), moved);
        job->BerDatum = today;
        job->BerWijze = 0;
        job->MinDagen = -1;
        job->Limieten = true;
        const Outcome o = run(*job);
        ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
        EXPECT_TRUE(o.words.contains(QStringLiteral("Kredietlimiet : 10,00 - Limiet overschreden met ")
                                     + reportAmount(balance - 10)))
            << o.words.toStdString();
        // The same job without the option, to show that the line about the limit depends on it and
        // not on the customer.
        job->Limieten = false;
        EXPECT_FALSE(run(*job).words.contains(QStringLiteral("Kredietlimiet")));
    }
}

// The table of business assets beside the list of its window. Names, number and the three totals
// must agree, and a selection without items must fail.
TEST_F(AssetReports, TheBusinessAssetsTableHoldsTheWindowsItemsWithTheirSalesAndTotals)
{
    // The window's list as it reads it: every item by purchase date.
    std::unique_ptr<TResult> result;
    auto sets = proxy().A_BMT_Get(QStringLiteral("%"), 0, -1, -1, -1, -1, result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *items = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_GT(items->RecordCount(), 0);
    double mvh = 0, btw = 0, btw59 = 0;
    QStringList names;
    for (items->First(); !items->Eof(); items->Next()) {
        names << items->FieldByName(QStringLiteral("OMS")).AsString().trimmed();
        mvh += items->FieldByName(QStringLiteral("A_MVH")).AsFloat();
        btw += items->FieldByName(QStringLiteral("A_BTW")).AsFloat();
        btw59 += items->FieldByName(QStringLiteral("A_BTW59")).AsFloat();
    }
    auto job = ksb::datasnap::makeRecord<TRPars>();
    job->RModule = QStringLiteral("KSB");
    job->RNaam = QStringLiteral("Bedrijfsmiddelentabel");
    job->RSoort = 6;
    job->RNr = 1000;
    // Four limits switched off at once; the call to the window's method above passes -1 for its
    // four limits as well.
    job->Par1D = job->Par2D = job->Par3D = job->Par4D = -1;
    job->Par2S = QStringLiteral("%");
    job->FormatB = QStringLiteral("#,##0.00");
    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(o.words.contains(name)) << name.toStdString();
    EXPECT_TRUE(o.words.contains(QStringLiteral("Totaal (%1 bedrijfsmiddelen) %2 %3 %4")
                                     .arg(names.size())
                                     .arg(reportAmount(mvh), reportAmount(btw), reportAmount(btw59))))
        << o.words.toStdString();

    // A selection that finds nothing fails and archives nothing.
    job->Par2S = QStringLiteral("GEEN SUCH%");
    const int archived = reportCount();
    const Outcome none = run(*job);
    EXPECT_EQ(none.status, 99);
    EXPECT_TRUE(none.errorlog.contains(QStringLiteral("Er zijn geen bedrijfsmiddelen in deze selectie.")));
    EXPECT_EQ(reportCount(), archived);
}

// Prints labels on a chosen sheet, two per address and starting at the fifth position, and checks
// names, countries and the number of pages. It works with whole lines of the text, as an address
// on a label is made up of lines.
TEST_F(Reports, TheAddressLabelsPrintEachAddressOnItsLabelsOfTheChosenSheet)
{
    // The demo's sheet of 3 x 8 labels; customers in Belgium and one abroad.
    QSqlQuery sheet = sql(QStringLiteral("SELECT d.volgnr, COUNT(*) FROM dosald d WHERE d.dossierid = 1 AND d.le = 'E' "
                                         "GROUP BY d.volgnr ORDER BY COUNT(*) DESC LIMIT 1"));
    ASSERT_TRUE(sheet.next());
    const int volgnr = sheet.value(0).toInt(), perSheet = sheet.value(1).toInt();
    sheet.finish();
    // The formula for the pages below uses the number of labels per sheet; the check makes sure
    // that the sheet meant here was found.
    ASSERT_EQ(perSheet, 24);
    const QString name = QStringLiteral("Café \"L'Étoile\" (Gent) \\ 2");
    // One customer moves abroad and gets the name with special characters. The others keep their
    // country, so the country line must appear for this one and not for them.
    sql(QStringLiteral("UPDATE dosadr SET naam1 = ?, isoland = 'FR', gem = 'Lille' WHERE rowid = (SELECT rowid FROM "
                       "dosadr WHERE dossierid = 1 AND kl = 'K' ORDER BY klnr LIMIT 1)"),
        {name});
    auto job = ksb::datasnap::makeRecord<TAfdrukDOSlijstPars>();
    job->RNr = 1101;
    job->RModule = QStringLiteral("DOS");
    job->RNaam = QStringLiteral("ETIKETTEN KLANTEN");
    job->RSoort = 3;
    job->Selectie->Kl = QStringLiteral("K");
    job->Selectie->Sel = QStringLiteral("%");
    job->Selectie->Soort = -1;
    // Par1D is the sheet, Par2D the number of labels per address, Par3D the first position to
    // print on, and Par4D whether the country is always printed: 0 only abroad, 1 always.
    job->Par1D = volgnr;
    job->Par2D = 2;
    job->Par3D = 5;
    job->Par4D = 0;
    TDOSServerMethodsClient dos(&connection, false);
    std::unique_ptr<TResult> result;
    auto sets = dos.D_GetDSAdr2(job->Selectie.get(), result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *list = sets->GetDataSet(QStringLiteral("DOSADR"));
    // The name line as a label shows it: name and first name with a space between. The outer trim
    // takes that space away again when there is no first name. Contact persons are left out.
    QStringList names;
    for (list->First(); !list->Eof(); list->Next())
        if (list->FieldByName(QStringLiteral("contactid")).AsInteger() == 0)
            names << (list->FieldByName(QStringLiteral("naam1")).AsString().trimmed() + u' '
                      + list->FieldByName(QStringLiteral("voornaam")).AsString().trimmed())
                         .trimmed();
    ASSERT_GT(names.size(), 1);

    const Outcome o = run(*job);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    // Split into lines and trimmed, because the checks compare entire lines. A name that is part
    // of a longer line isn't counted, and the count of 2 then stands for two labels.
    QStringList lines = o.text.split(QRegularExpression(QStringLiteral("[\r\n]+")));
    for (QString &line : lines)
        line = line.trimmed();
    for (const QString &n : names)
        EXPECT_EQ(lines.count(n), 2) << n.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Lille")), 0) << "postcode and town on one line";
    EXPECT_TRUE(lines.contains(QStringLiteral("FR"))) << "the country abroad";
    EXPECT_FALSE(lines.contains(QStringLiteral("BE"))) << "not the country at home";
    // Two labels each from the fifth label on.
    EXPECT_EQ(o.pages, (4 + 2 * int(names.size()) + perSheet - 1) / perSheet);

    // Changes just the choice of country, so the domestic code that was absent before must now be
    // there.
    job->Par4D = 1;
    EXPECT_TRUE(run(*job).text.split(QRegularExpression(QStringLiteral("[\r\n]+"))).contains(QStringLiteral("BE")))
        << "the country always";
    job->Par1D = 999;
    const int archived = reportCount();
    const Outcome none = run(*job);
    EXPECT_EQ(none.status, 99);
    EXPECT_TRUE(none.errorlog.contains(QStringLiteral("Etiket 999 bestaat niet"))) << none.errorlog.toStdString();
    EXPECT_EQ(reportCount(), archived);
}

// Tests the report writer by itself, without server or jobs, hence TEST and not TEST_F. It needs
// enough rows to fill several pages and then looks at the last one, where headings and page number
// must still be in place.
TEST(ReportWriter, ALongReportRunsOverPagesWithHeadingsAndPageNumbers)
{
    ksb::standin::ReportWriter w({QStringLiteral("Lange lijst"), QStringLiteral("Demo BV"), QString(), QString(),
                                  QString(), QString(), {}},
                                 {{QStringLiteral("Nr"), 8}, {QStringLiteral("Bedrag"), 12, true}});
    // Row 300 carries 300 x 1000,5 = 300.150,00, the amount that is looked for on the last page to
    // prove that no rows were lost at the end.
    for (int i = 1; i <= 300; ++i)
        w.row({QString::number(i), reportAmount(i * 1000.5)});
    // The number of pages is read after finish(), when the document is complete, and compared with
    // the pages that the PDF really has.
    const QByteArray pdf = w.finish();
    EXPECT_GT(w.pages(), 3);
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), w.pages());
    const QString last = pages.last();
    EXPECT_TRUE(last.contains(QStringLiteral("Blz. %1").arg(w.pages())));
    EXPECT_TRUE(last.contains(QStringLiteral("Bedrag"))) << "headings on every page " << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("300.150,00")));
    // Pins down the format on which the other tests lean through reportAmount: points between
    // thousands, a comma before two decimals, the minus sign in front, and rounding of 67,891 to
    // 67,89.
    EXPECT_EQ(reportAmount(-1234567.891), QStringLiteral("-1.234.567,89"));
}

} // namespace
