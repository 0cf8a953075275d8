// The reports of the VAT windows and the payment file detail against the demo dossier,
// queued as their windows queue them and read back from the report archive: their rows
// agree with what those windows read. Also the journal print's line details and reports
// asked as XML.
#include "DemoStandin.h"
#include "JobInterface.h"
#include "ReportWriter.h"

#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDir>
#include <QLocale>
#include <QPdfDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using ksb::standin::reportAmount;

// The tests take their expected figures from the windows' proxy calls or straight from the
// database, queue the report with run() and look for those figures in the archived text. A report
// and its window must therefore select the same bookings: a change to the selection on one side
// only shows up here as a missing piece of text.
class VatReports : public WholeDemoStandinTest {
protected:
    // Binds the values to the question marks in the order given. A statement that fails is
    // recorded without stopping the test, and the caller then gets a query whose next() returns
    // false.
    QSqlQuery sql(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(text);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << text.toStdString();
        return q;
    }

    struct Archived {
        // Stays -1 when the job was refused or its row was not found. The tests expect 3 for a job
        // that was carried out and 99 for one that failed.
        int status = -1;
        QString errorlog;
        int rtype = -1; // -1: nothing archived
        QString fname;
        QByteArray content;
        QString words; // a PDF's text, blanks and line breaks as single blanks
    };

    // Queues the job, lets the runner complete it and reads what the archive holds for it.
    Archived run(TRPars &pars)
    {
        Archived a;
        // On success xGood is the number of the queued job: it finds the job's row below and is
        // also looked for in the archived file name.
        const auto added = proxy().S_BS_Add(&pars);
        EXPECT_TRUE(added && added->IsSuccess) << (added ? added->ExtMss.toStdString() : std::string());
        if (!added || !added->IsSuccess)
            return a;
        ksb::standin::runPendingJobs(server->storage().db());
        QSqlQuery job = sql(QStringLiteral("SELECT status, errorlog FROM agsm WHERE agsmid = ?"), {added->xGood});
        if (job.next()) {
            a.status = job.value(0).toInt();
            a.errorlog = job.value(1).toString();
        }
        job.finish();
        QSqlQuery archived = sql(QStringLiteral("SELECT rtype, fname, content FROM rapporten WHERE fname LIKE ?"),
                                 {QStringLiteral("%_%1.%").arg(added->xGood)});
        // Without an archived row rtype keeps its -1, which is how the tests of failing jobs see
        // that nothing was left behind. The status and the error text read above are still
        // returned.
        if (!archived.next())
            return a;
        a.rtype = archived.value(0).toInt();
        a.fname = archived.value(1).toString();
        a.content = archived.value(2).toByteArray();
        // Only type 0 is opened as a PDF. Other types, such as the XML test's 1, go back with
        // their raw content and with words empty.
        if (a.rtype != 0)
            return a;
        // Declared before the PDF document and so destroyed after it: the document lets go of the
        // file before its directory is removed.
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("rapport.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(a.content);
        // Closing writes out what is still buffered. Without it the load below, which opens the
        // file by its path, could meet a truncated PDF.
        file.close();
        // With KSB_SCREENSHOTS set to an existing directory a copy is kept for looking at: report
        // 3000 queued as job 12 becomes report-3000-12.pdf. The copy is optional, so a file that
        // cannot be opened is passed over and the test goes on.
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
            QFile kept(QDir(out).filePath(QStringLiteral("report-%1-%2.pdf").arg(pars.RNr).arg(added->xGood)));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(a.content);
        }
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(path), QPdfDocument::Error::None);
        // The blank after each page keeps the last word of a page apart from the first word of the
        // next.
        for (int page = 0; page < pdf.pageCount(); ++page)
            a.words += pdf.getAllText(page).text() + u' ';
        // Cells and lines of the PDF may be separated by runs of blanks or line breaks. Reduced to
        // single blanks, a table row can be looked up as one string with its cells joined by a
        // blank.
        a.words = a.words.simplified();
        return a;
    }

    // van and tot are the first and last day as day numbers. Both days belong to the period, which
    // is why the queries below compare with the day after tot.
    struct Return {
        int volgnr = 0, jaar = 0, kw = 0;
        double van = 0, tot = 0;
    };
    // The tests below take entries 0 and 1, hence the demand for at least two returns. Being
    // ordered by number, these entries are the same return in each test.
    std::vector<Return> returns()
    {
        std::vector<Return> out;
        QSqlQuery q = sql(QStringLiteral("SELECT volgnr, jaar, kw, van, tot FROM btwah WHERE dossierid = 1 ORDER BY volgnr"));
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble(),
                           q.value(4).toDouble()});
        EXPECT_GE(out.size(), 2u);
        return out;
    }

    // The grids of a return as the return window reads them.
    QMap<QString, double> gridsOf(int volgnr)
    {
        std::unique_ptr<TResult> result;
        auto sets = proxy().D_Open_aTBL(QStringLiteral("KSBBTWAD"), QStringLiteral("*"),
                                        QStringLiteral("volgnr=%1").arg(volgnr), QStringLiteral("rooster"), -1, -1, result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        QMap<QString, double> grids;
        if (!sets)
            return grids;
        auto *t = sets->GetDataSet(QStringLiteral("TBL"));
        // Rows with the same grid are added together. The codes are trimmed so that a padded code
        // ends up under the plain two-character key the tests ask for.
        for (t->First(); !t->Eof(); t->Next())
            grids[t->FieldByName(QStringLiteral("rooster")).AsString().trimmed()] +=
                t->FieldByName(QStringLiteral("bbasis")).AsFloat();
        return grids;
    }

    // A report of the VAT report window: its document, the periods ticked in its tree.
    std::unique_ptr<TBTWARPars> periodReport(int rnr, const std::vector<std::tuple<QString, double, double>> &periods)
    {
        auto job = ksb::datasnap::makeRecord<TBTWARPars>();
        job->RNr = rnr;
        job->RNaam = QStringLiteral("Rapport %1").arg(rnr);
        job->RSoort = 2;
        job->RType = 0;
        job->RDossierOms = QStringLiteral("Demo BV");
        job->Par2B = true;
        job->Par1D = 0; // "Afgewerkte Documenten"
        job->Par2D = 0.5;
        job->Par5S = QStringLiteral("#,##0.00");
        job->Par2S = QStringLiteral("0001");
        // The accounts report 3001 counts as turnover. The first test adds up the ledger with this
        // same pattern, so the two have to change together.
        job->Par4S = QStringLiteral("70%");
        for (const auto &[titel, van, tot] : periods) {
            auto p = ksb::datasnap::makeRecord<TPeriode>();
            p->Titel = titel;
            p->BeginDat = van;
            p->EindDat = tot;
            job->Periodes->Add(std::move(p));
        }
        return job;
    }

    // The ledger's movement (credit - debit) on accounts like `brs` in a period, of the
    // definitively booked documents of the kinds given.
    double ledger(const QString &brs, double van, double tot, const QString &kinds = QStringLiteral("AVFD"))
    {
        // Each line counts as credit minus debit: a line with 100 in debit and 30 in credit adds
        // -70. VAT due thus comes out positive and deductible VAT negative, which is why the
        // caller turns the sign round for the 411 accounts. Comparing with less than tot + 1 keeps
        // a booking on the last day even when its date carries a time, and INSTR keeps the
        // documents whose kind is one of the letters given.
        QSqlQuery q = sql(QStringLiteral("SELECT COALESCE(SUM(l.cr - l.db), 0) FROM doc_lines l JOIN doc_headers h ON "
                                         "h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                         "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = 1 AND l.brs LIKE ? "
                                         "AND h.bdatum >= ? AND h.bdatum < ? + 1 AND h.status = 2 AND "
                                         "INSTR(?, h.soortdoc) > 0"),
                          {brs, van, tot, kinds});
        // Sums of doubles carry small errors, so the result is brought back to whole cents:
        // 0.30000000000000004 becomes 30 and then 0.3.
        return q.next() ? std::round(q.value(0).toDouble() * 100) / 100 : 0;
    }
    // The grids of the definitively booked documents of a period, as the ledger holds them.
    QMap<QString, double> bookedGrids(double van, double tot)
    {
        QMap<QString, double> grids;
        // One row per grid comes back, so a plain assignment is enough, unlike in gridsOf(). The
        // conditions on date and status are those of ledger(), so that grids and accounts are
        // compared over the same dates.
        QSqlQuery q = sql(QStringLiteral("SELECT g.rooster, SUM(g.bdoc) FROM doc_grids g JOIN doc_headers h ON "
                                           "h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND "
                                           "h.dagb = g.dagb AND h.volgnr = g.volgnr WHERE g.dossierid = 1 AND "
                                           "h.bdatum >= ? AND h.bdatum < ? + 1 AND h.status = 2 GROUP BY g.rooster"),
                            {van, tot});
        while (q.next())
            grids[q.value(0).toString()] = q.value(1).toDouble();
        return grids;
    }
};

// A grid that the map lacks counts as 0, so the callers can list every code of a total whether or
// not the period uses it. With 54 at 100.10 and 55 at 0.20, the codes 54, 55 and 56 give 100.30.
double sum(const QMap<QString, double> &grids, const QStringList &codes)
{
    double s = 0;
    for (const QString &c : codes)
        s += grids.value(c);
    return std::round(s * 100) / 100;
}

TEST_F(VatReports, TheHubReportsOfAPeriodShowTheGridsOfItsReturn)
{
    const std::vector<Return> all = returns();
    for (const Return &r : all) {
        SCOPED_TRACE(r.volgnr);
        const QMap<QString, double> grids = gridsOf(r.volgnr);
        ASSERT_GT(grids.size(), 3);
        const double due = sum(grids, {"54", "55", "56", "57", "61", "63"});
        const double deductible = sum(grids, {"59", "62", "64"});
        // Grids 48 and 49 count against the others: 1000 in grid 03 and 50 in grid 49 make a
        // turnover of 950.
        const double turnover = sum(grids, {"00", "01", "02", "03", "44", "45", "46", "47"}) - sum(grids, {"48", "49"});
        // The tax that the bases should yield at 6, 12 and 21 percent: 1000 in each of the three
        // grids gives 60 + 120 + 210 = 390.
        const double computed = std::round((grids.value("01") * 0.06 + grids.value("02") * 0.12 + grids.value("03") * 0.21) * 100) / 100;
        const QMap<QString, double> booked = bookedGrids(r.van, r.tot);
        const QString titel = QStringLiteral("Periode %1").arg(r.kw);
        const auto amount = [](double v) { return reportAmount(v); };
        // Each string joins neighbouring cells with blanks, so a find proves the values and the
        // order of their columns at once. For report 3000 the larger side decides the last row:
        // 500 due and 320 deductible give grid 71 with 180, the reverse gives grid 72 with 180,
        // and equal sides give grid 71 with 0.
        const struct {
            int rnr;
            QStringList expected; // runs of the text, in order
        } cases[] = {
            {3000,
             {QStringLiteral("54 Btw op de handelingen van de roosters 01, 02 en 03 ") + amount(grids.value("54")),
              QStringLiteral("Totaal verschuldigde belasting ") + amount(due),
              QStringLiteral("Totaal aftrekbare belasting ") + amount(deductible),
              due >= deductible ? QStringLiteral("71 Aan de Staat verschuldigde belasting ") + amount(due - deductible)
                                : QStringLiteral("72 Sommen verschuldigd door de Staat ") + amount(deductible - due)}},
            {3001,
             {titel + u' ' + amount(ledger(QStringLiteral("70%"), r.van, r.tot)) + u' ' + amount(turnover)}},
            {3002,
             {titel + u' ' + amount(grids.value("01")) + u' ' + amount(grids.value("02")) + u' ' + amount(grids.value("03"))
                  + u' ' + amount(computed) + u' ' + amount(grids.value("54"))}},
            // The VAT accounts against the grids of the same, definitively booked, documents:
            // in the demo they agree.
            {3003, {titel + u' ' + amount(sum(booked, {"54", "55", "56", "57", "61", "63"})) + u' '
                    + amount(ledger(QStringLiteral("451%"), r.van, r.tot, "AVF")) + u' ' + amount(0)}},
            {3004, {titel + u' ' + amount(sum(booked, {"59", "62", "64"})) + u' '
                    + amount(-ledger(QStringLiteral("411%"), r.van, r.tot, "AVF")) + u' ' + amount(0)}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.rnr);
            auto job = periodReport(c.rnr, {{titel, r.van, r.tot}});
            const Archived a = run(*job);
            ASSERT_EQ(a.status, 3) << a.errorlog.toStdString();
            // The first page names where the period's grids come from.
            EXPECT_TRUE(a.words.contains(c.rnr <= 3002 ? QStringLiteral("roosters van BTW-aangifte %1").arg(r.volgnr)
                                                       : QStringLiteral("roosters van de geboekte documenten")))
                << a.words.toStdString();
            if (c.rnr >= 3003)
                EXPECT_FALSE(a.words.contains(QStringLiteral("Afwijking"))) << a.words.toStdString();
            // Each search starts where the last string was found, so the strings must come in this
            // order. A miss puts the start back to 0 rather than -1, which indexOf() would take as
            // the last character, and the remaining strings are still tried.
            qsizetype at = 0;
            for (const QString &run : c.expected) {
                const qsizetype found = a.words.indexOf(run, at);
                EXPECT_GE(found, 0) << run.toStdString() << "\n" << a.words.toStdString();
                at = std::max<qsizetype>(found, 0);
            }
        }
    }
}

TEST_F(VatReports, TheSummaryPutsThePeriodsSideBySideAndTotalsThem)
{
    const std::vector<Return> all = returns();
    const QMap<QString, double> first = gridsOf(all[0].volgnr), second = gridsOf(all[1].volgnr);
    // A month without a return: its grids are what its booked documents total.
    const QDate may(all[0].jaar, 5, 1);
    // One month on and one day back gives the last day of the month: 1 May, 1 June, 31 May.
    const double mayVan = ksb::rtl::dateToDateTime(may), mayTot = ksb::rtl::dateToDateTime(may.addMonths(1).addDays(-1));
    QSqlQuery q = sql(QStringLiteral("SELECT COALESCE(ROUND(SUM(g.bbasis), 2), 0) FROM doc_grids g JOIN doc_headers h ON "
                                     "h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND "
                                     "h.dagb = g.dagb AND h.volgnr = g.volgnr WHERE g.dossierid = 1 AND g.rooster = '03' AND "
                                     "h.bdatum >= ? AND h.bdatum < ? + 1 AND h.status = 2"),
                      {mayVan, mayTot});
    ASSERT_TRUE(q.next());
    const double may03 = q.value(0).toDouble();
    q.finish();
    // May comes last although it is the earliest, so the expected row holds only if the columns
    // follow the list and not the calendar.
    auto job = periodReport(3000, {{QStringLiteral("Juni"), all[0].van, all[0].tot},
                                   {QStringLiteral("Vierde kwartaal"), all[1].van, all[1].tot},
                                   {QStringLiteral("Mei"), mayVan, mayTot}});
    const Archived a = run(*job);
    ASSERT_EQ(a.status, 3) << a.errorlog.toStdString();
    EXPECT_TRUE(a.words.contains(QStringLiteral("Mei : ")) && a.words.contains(QStringLiteral("roosters van de geboekte documenten")))
        << a.words.toStdString();
    // A grid missing from a return leaves its cell blank, and blanks vanish from the simplified
    // text, so an empty string is returned and skipped below. Amounts of 1000, none and 200 are
    // thus expected as 1000 and 200 followed by the total 1200.
    const auto cell = [&](const QMap<QString, double> &g) { return g.contains("03") ? reportAmount(g.value("03")) : QString(); };
    QStringList row{QStringLiteral("03")};
    for (const QString &c : {cell(first), cell(second), may03 != 0 ? reportAmount(may03) : QString()})
        if (!c.isEmpty())
            row << c;
    row << reportAmount(first.value("03") + second.value("03") + may03);
    EXPECT_TRUE(a.words.contains(QStringLiteral("Handelingen met btw door de aangever verschuldigd (21%) ") + row.mid(1).join(u' ')))
        << a.words.toStdString();

    // The most the window sends, thirteen periods, in the order of its list.
    std::vector<std::tuple<QString, double, double>> thirteen;
    for (int m = 12; m >= 1; --m) {
        const QDate d(all[0].jaar, m, 1);
        thirteen.emplace_back(QLocale(QLocale::Dutch).standaloneMonthName(m), ksb::rtl::dateToDateTime(d),
                              ksb::rtl::dateToDateTime(d.addMonths(1).addDays(-1)));
    }
    thirteen.emplace_back(QStringLiteral("Jaar"), ksb::rtl::dateToDateTime(QDate(all[0].jaar, 1, 1)),
                          ksb::rtl::dateToDateTime(QDate(all[0].jaar, 12, 31)));
    const auto wide = periodReport(3000, thirteen);
    const Archived months = run(*wide);
    ASSERT_EQ(months.status, 3) << months.errorlog.toStdString();
    // Thirteen amounts need the place of the grids' descriptions.
    EXPECT_FALSE(months.words.contains(QStringLiteral("Omschrijving")));
    qsizetype at = months.words.indexOf(QStringLiteral("Rooster"));
    ASSERT_GE(at, 0) << months.words.toStdString();
    for (const auto &[titel, van, tot] : thirteen) {
        const qsizetype found = months.words.indexOf(titel, at);
        // Strictly greater, as every title has to stand after the one before it. A missing title
        // leaves the start where it was.
        EXPECT_GT(found, at) << titel.toStdString();
        at = std::max(found, at);
    }

    // Without a period, or with a period without dates, nothing is archived.
    const auto none = periodReport(3000, {});
    EXPECT_EQ(run(*none).status, 99);
    const auto undated = periodReport(3002, {{QStringLiteral("Leeg"), 0, 0}});
    const Archived failed = run(*undated);
    EXPECT_EQ(failed.status, 99);
    EXPECT_EQ(failed.rtype, -1);
    EXPECT_TRUE(failed.errorlog.contains(QStringLiteral("geen geldige datums"))) << failed.errorlog.toStdString();
}

TEST_F(VatReports, TheGridDetailListsTheBookingsOfItsWindowAgainstTheReturn)
{
    const Return r = returns()[1];
    const QMap<QString, double> grids = gridsOf(r.volgnr);
    // The window's own read: every booking of grid 54, by booking date.
    std::unique_ptr<TResult> result;
    // The last three numbers go into Par3D, Par4D and Par5D of the job below, so that window and
    // report make the same selection.
    auto sets = proxy().B_BTWA_DetailsRooster(QStringLiteral("54"), r.van, r.tot, -999999, -999999, 0, result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *rows = sets->GetDataSet(QStringLiteral("BTWA"));
    ASSERT_GT(rows->RecordCount(), 1);
    double total = 0;
    QStringList docs;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        total += rows->FieldByName(QStringLiteral("bbasis")).AsFloat();
        docs << rows->FieldByName(QStringLiteral("doc")).AsString().trimmed();
    }
    total = std::round(total * 100) / 100;
    auto job = ksb::datasnap::makeRecord<TBTWARPars>();
    job->RNr = 3021;
    job->RSoort = 3;
    job->RNaam = QStringLiteral("BTW Aangifte : Detail van Rooster 54");
    job->Par1D = r.van;
    job->Par2D = r.tot;
    job->Par3D = -999999;
    job->Par4D = -999999;
    job->Par5D = 0;
    job->Par1S = QStringLiteral("54");
    job->FormatB = QStringLiteral("#,##0.00");
    const Archived a = run(*job);
    ASSERT_EQ(a.status, 3) << a.errorlog.toStdString();
    qsizetype at = 0;
    for (const QString &doc : docs) {
        // The blanks around the number keep document 12 from being found inside 112.
        const qsizetype found = a.words.indexOf(u' ' + doc + u' ', at);
        EXPECT_GE(found, 0) << "in the window's order: " << doc.toStdString();
        at = std::max<qsizetype>(found, 0);
    }
    EXPECT_TRUE(a.words.contains(QStringLiteral("Berekend Totaal (%1 documenten) %2").arg(rows->RecordCount()).arg(reportAmount(total))))
        << a.words.toStdString();
    EXPECT_TRUE(a.words.contains(QStringLiteral("Totaal BTW aangifte ") + reportAmount(grids.value("54"))));
    // The difference is the computed total minus the return's grid, with its sign: 210 computed
    // against 200 declared gives 10, the reverse gives -10.
    EXPECT_TRUE(a.words.contains(QStringLiteral("Verschil ") + reportAmount(total - grids.value("54"))));

    // Searching one amount lists only the bookings within the deviation.
    rows->First();
    const double one = rows->FieldByName(QStringLiteral("bbasis")).AsFloat();
    // The amount of the first booking is searched with a deviation of 0, so at least that booking
    // is listed. The total of the return is then left out, since a selection of bookings has
    // nothing to agree with there. run() queues the same record again as a new job.
    job->Par3D = one;
    job->Par4D = 0;
    const Archived found = run(*job);
    ASSERT_EQ(found.status, 3) << found.errorlog.toStdString();
    EXPECT_TRUE(found.words.contains(QStringLiteral("Berekend Totaal (")));
    EXPECT_FALSE(found.words.contains(QStringLiteral("Totaal BTW aangifte")));
    // A grid without bookings in the period fails with its reason.
    job->Par1S = QStringLiteral("88");
    // Put back, so that it is the grid and not the searched amount that finds nothing.
    job->Par3D = -999999;
    const Archived empty = run(*job);
    EXPECT_EQ(empty.status, 99);
    EXPECT_TRUE(empty.errorlog.contains(QStringLiteral("geen boekingen voor rooster 88"))) << empty.errorlog.toStdString();
}

TEST_F(VatReports, TheSettlementPrintComputesAsItsWindow)
{
    const Return r = returns()[1]; // the fourth quarter
    // Made by the hub's job, completed in its window.
    auto make = ksb::datasnap::makeRecord<TBTWAfrekeningNieuw>();
    make->RNr = 3530;
    make->MSoort = 1;
    make->Bj = 1;
    make->Jaar = r.jaar;
    make->Kw = r.kw;
    const Archived made = run(*make);
    ASSERT_EQ(made.status, 3) << made.errorlog.toStdString();
    auto settlement = proxy().B_BTWAF_Get2(r.jaar, r.kw);
    ASSERT_TRUE(settlement && settlement->Jaar == r.jaar);
    settlement->D1 = 300;
    settlement->E2 = 250;
    settlement->B1 = 999; // November only: not the fourth quarter's
    settlement->Opm = QStringLiteral("Voorschotten via domiciliëring");
    const auto stored = proxy().B_BTWAF_Update(settlement.get());
    ASSERT_TRUE(stored && stored->IsSuccess);
    // Read again after the update, so that the expected figures come from what was stored. B1 is
    // then cleared in this copy only: the report has to leave the 999 out, and the totals it is
    // compared with must do the same.
    const auto shown = proxy().B_BTWAF_Get2(r.jaar, r.kw);
    shown->B1 = 0;
    auto job = ksb::datasnap::makeRecord<TRPars>();
    job->RNr = 3040;
    job->RSoort = 3;
    job->RNaam = QStringLiteral("BTW-Afrekening 4e kwartaal");
    job->Par1S = QStringLiteral("#,##0.00");
    job->Par2D = r.jaar;
    job->Par3D = r.kw;
    job->Par4D = r.jaar;
    job->Par5D = r.kw;
    const Archived a = run(*job);
    ASSERT_EQ(a.status, 3) << a.errorlog.toStdString();
    // TOTL() and TOTR() are the totals of the two columns, and the smaller one is printed in both,
    // hence the repeated %1. With 800 and 1000 the smaller total is 800 and the end result 200.
    for (const QString &expected :
         {QStringLiteral("Kwartaalaangever : Ja"),
          QStringLiteral("71 Aan de staat te betalen bedrag ") + reportAmount(shown->A71),
          QStringLiteral("TOTALEN %1 %2").arg(reportAmount(shown->TOTL()), reportAmount(shown->TOTR())),
          QStringLiteral("KLEINSTE TOTAAL (af te trekken van het grootste) %1 %1").arg(reportAmount(shown->KLTOT())),
          QStringLiteral("F Eindresultaat %1 %2").arg(reportAmount(shown->PrintF1()), reportAmount(shown->PrintF2())),
          QStringLiteral("Opmerkingen : Voorschotten via domiciliëring")})
        EXPECT_TRUE(a.words.contains(expected)) << expected.toStdString() << "\n" << a.words.toStdString();
    EXPECT_FALSE(a.words.contains(reportAmount(999)));
    EXPECT_NEAR(shown->PrintF1() + shown->PrintF2(), std::abs(shown->TOTL() - shown->TOTR()), 0.005);
    // A period without a settlement fails.
    job->Par3D = 31;
    const Archived none = run(*job);
    EXPECT_EQ(none.status, 99);
    EXPECT_TRUE(none.errorlog.contains(QStringLiteral("bestaat niet"))) << none.errorlog.toStdString();
}

TEST_F(VatReports, ThePaymentFileDetailListsItsOrdersAndPayments)
{
    QSqlQuery file = sql(QStringLiteral("SELECT betnr, oms FROM beth WHERE dossierid = 1 AND EXISTS (SELECT 1 FROM betd2 p "
                                        "WHERE p.dossierid = 1 AND p.betnr = beth.betnr) ORDER BY betnr LIMIT 1"));
    ASSERT_TRUE(file.next());
    const int betnr = file.value(0).toInt();
    const QString oms = file.value(1).toString().trimmed();
    file.finish();
    // The orders and payments as the payment file window reads them.
    std::unique_ptr<TResult> result;
    auto orders = proxy().B_BET_Get(0, betnr, -1, -1, -1, 1, result);
    ASSERT_TRUE(result && result->IsSuccess && orders);
    auto *bet = orders->GetDataSet(QStringLiteral("BET"));
    ASSERT_GT(bet->RecordCount(), 0);
    QStringList names;
    double total = 0;
    int count = 0;
    for (bet->First(); !bet->Eof(); bet->Next()) {
        std::unique_ptr<TResult> r;
        auto payments = proxy().B_BETd2_Get(betnr, bet->FieldByName(QStringLiteral("payid")).AsInteger(), -1, 1,
                                            QStringLiteral("*"), r);
        ASSERT_TRUE(r && r->IsSuccess && payments);
        auto *qry = payments->GetDataSet(QStringLiteral("QRY"));
        for (qry->First(); !qry->Eof(); qry->Next()) {
            // Name and d2_med are joined by a blank, so both have to stand side by side in the
            // report. The string is simplified before the search, since the report's text has its
            // runs of blanks reduced too.
            names << qry->FieldByName(QStringLiteral("naam1")).AsString().trimmed() + u' '
                         + qry->FieldByName(QStringLiteral("d2_med")).AsString().trimmed();
            total += qry->FieldByName(QStringLiteral("AMT_INSTDAMT_AMT")).AsFloat();
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    auto job = ksb::datasnap::makeRecord<TRPars>();
    job->RNr = 9000;
    job->RSoort = 4;
    job->RNaam = oms;
    job->Par1D = betnr;
    job->Par2D = 2;
    const Archived a = run(*job);
    ASSERT_EQ(a.status, 3) << a.errorlog.toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(a.words.contains(name.simplified())) << name.toStdString() << "\n" << a.words.toStdString();
    EXPECT_TRUE(a.words.contains(QStringLiteral("Totaal bestand (%1 betalingen) %2").arg(count).arg(reportAmount(total))))
        << a.words.toStdString();
    job->Par1D = 999;
    EXPECT_EQ(run(*job).status, 99);
}

TEST_F(VatReports, AReportAskedAsXmlHoldsItsRowsAsXml)
{
    const Return r = returns()[1];
    const QMap<QString, double> grids = gridsOf(r.volgnr);
    auto job = periodReport(3000, {{QStringLiteral("Vierde kwartaal"), r.van, r.tot}});
    job->RType = 1;
    const Archived a = run(*job);
    ASSERT_EQ(a.status, 3) << a.errorlog.toStdString();
    EXPECT_EQ(a.rtype, 1);
    EXPECT_TRUE(a.fname.endsWith(QStringLiteral(".xml"))) << a.fname.toStdString();
    // Each grid a row whose cells are named by their columns.
    QXmlStreamReader xml(a.content);
    QMap<QString, QString> rows; // grid -> amount of the period
    QString title;
    QStringList cells;
    // Cells are gathered as column=text and judged at the end of their row: only rows that run
    // from the grid column to the period's column are kept. readElementText() moves on to the
    // closing tag of the element, so one pass of the loop handles one title or one cell.
    // "Rooster=" has 8 characters and "Vierde kwartaal=" 16, so Rooster=54 gives the key 54.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Titel"))
            title = xml.readElementText();
        if (xml.isStartElement() && xml.name() == QLatin1String("Rij"))
            cells.clear();
        if (xml.isStartElement() && xml.name() == QLatin1String("Cel")) {
            const QString column = xml.attributes().value(QLatin1String("kolom")).toString();
            cells << column + u'=' + xml.readElementText();
        }
        if (xml.isEndElement() && xml.name() == QLatin1String("Rij") && cells.size() >= 2
            && cells[0].startsWith(QLatin1String("Rooster=")) && cells.last().startsWith(QLatin1String("Vierde kwartaal=")))
            rows[cells[0].mid(8)] = cells.last().mid(16);
    }
    // The loop also ends at the first error in the XML, so without this check a file broken off
    // halfway would look like a short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(title, QStringLiteral("Rapport 3000"));
    // Grids 71 and 72 are passed over: they hold the balance, which the first test compares with
    // the totals instead.
    for (auto it = grids.cbegin(); it != grids.cend(); ++it)
        if (it.key() != QLatin1String("71") && it.key() != QLatin1String("72"))
            EXPECT_EQ(rows.value(it.key()), reportAmount(it.value())) << it.key().toStdString();
    // Asked as XML, a report that cannot be made still fails and leaves nothing.
    const auto none = periodReport(3001, {{QStringLiteral("Vierde kwartaal"), r.van, r.tot}});
    none->RType = 1;
    // Takes the place of the account pattern 70%; with it the report cannot be made.
    none->Par4S = QStringLiteral("+");
    const Archived failed = run(*none);
    EXPECT_EQ(failed.status, 99);
    EXPECT_EQ(failed.rtype, -1);
}

TEST_F(VatReports, TheJournalPrintShowsTheLineDetailsOnlyWhenAsked)
{
    // A purchase's cost line, its account counted in liters, with its Intrastat line, its
    // quantities and an analytic row as the entry window stores them.
    QSqlQuery line = sql(QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs FROM doc_lines WHERE "
                                        "dossierid = 1 AND bjnr = 1 AND soortdoc = 'A' AND brs LIKE '6%' ORDER BY volgnr "
                                        "LIMIT 1"));
    ASSERT_TRUE(line.next());
    QVariantList key;
    for (int i = 0; i < 6; ++i)
        key << line.value(i);
    const QString brs = line.value(6).toString().trimmed();
    line.finish();
    sql(QStringLiteral("INSERT OR IGNORE INTO bjhoev (dossierid, bjnr, brs, hoev, dformaat) VALUES (1, 1, ?, 'LITER', "
                       "'#,##0.00')"),
        {brs});
    sql(QStringLiteral("INSERT INTO doc_d4 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, herkbest, "
                       "oorsprong, vervoer, aard, gc, massa, wdoc, wbasis) VALUES (1, ?, ?, ?, ?, ?, ?, 1, 'NL', 'DE', '3', "
                       "'11', '27101943', 1420, 512.3, 512.3)"),
        key);
    sql(QStringLiteral("INSERT INTO doc_d5 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev, aantal) "
                       "VALUES (1, ?, ?, ?, ?, ?, ?, 'LITER', 312.5)"),
        key);
    sql(QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                       "plankode, arek, oms, db) VALUES (1, ?, ?, ?, ?, ?, ?, 1, ?, 'KOST', 'WAGEN1', 'Bestelwagen Gent', 77.7)"),
        key + QVariantList{brs});
    auto job = ksb::datasnap::makeRecord<TAfdrDagbPars>();
    job->DocSel->Bjnr = 1;
    job->DocSel->SoortDoc = QStringLiteral("A");
    job->DocSel->Dagb = key[2].toString();
    job->RNr = 0;
    job->RSoort = 5;
    job->RNaam = QStringLiteral("Aankopen");
    job->Dagboek = key[2].toString();
    job->Par1S = QStringLiteral("EUR");
    job->FormatB = QStringLiteral("#,##0.00");
    job->GroupD2 = false;
    // The numbers are not all written alike: the weight 1420 appears as 1.420 and the quantity
    // 312.5 as 312,5, while amounts get two decimals, 77.7 becoming 77,70.
    const QStringList details{QStringLiteral("goederencode 27101943, land NL, oorsprong DE, aard 11, vervoer 3, massa 1.420 kg"),
                              QStringLiteral("waarde 512,30"), QStringLiteral("Hoeveelheden %1 : 312,5 LITER").arg(brs),
                              QStringLiteral("KOST WAGEN1 Analytisch %1 : Bestelwagen Gent 77,70").arg(brs)};
    // The rows are already stored at this point, and the second run differs only in the three Druk
    // flags. Whatever appears then is therefore due to the flags and not to the data.
    const Archived plain = run(*job);
    ASSERT_EQ(plain.status, 3) << plain.errorlog.toStdString();
    for (const QString &d : details)
        EXPECT_FALSE(plain.words.contains(d)) << d.toStdString();
    job->Druk_d4 = true;
    job->Druk_d5 = true;
    job->Druk_Anl = true;
    const Archived asked = run(*job);
    ASSERT_EQ(asked.status, 3) << asked.errorlog.toStdString();
    for (const QString &d : details)
        EXPECT_TRUE(asked.words.contains(d)) << d.toStdString() << "\n" << asked.words.toStdString();
}

} // namespace
