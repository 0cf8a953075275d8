// The reports of the report jobs against the demo dossier: queued as the windows queue
// them, fetched from the report archive and read back with Qt Pdf; and the jobs that fail
// with their reason and leave nothing in the archive.
#include "ApplicationServer.h"
#include "DemoStandin.h"
#include "JobInterface.h"
#include "ReportWriter.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "DosServerMethods.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>

namespace {

using ksb::standin::reportAmount;
using ksb::standin::reportDate;

class Reports : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }

    QSqlQuery sql(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery q(server->storage().db());
        q.prepare(text);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << text.toStdString();
        return q;
    }

    int reportCount()
    {
        QSqlQuery q = sql(QStringLiteral("SELECT COUNT(*) FROM rapporten"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    struct Outcome {
        int status = -1;
        QString errorlog;
        QString text; // the archived report's text, empty when none was archived
        int pages = 0;
    };

    // Queues the job as a window does, lets the runner complete it and reads what it left.
    Outcome run(TRPars &pars)
    {
        Outcome o;
        const auto added = proxy().S_BS_Add(&pars);
        EXPECT_TRUE(added && added->IsSuccess) << (added ? added->ExtMss.toStdString() : std::string());
        if (!added || !added->IsSuccess)
            return o;
        ksb::standin::runPendingJobs(server->storage().db());
        QSqlQuery job = sql(QStringLiteral("SELECT status, errorlog FROM agsm WHERE agsmid = ?"), {added->xGood});
        if (!job.next())
            return o;
        o.status = job.value(0).toInt();
        o.errorlog = job.value(1).toString();
        job.finish();
        QSqlQuery archived = sql(QStringLiteral("SELECT volgnr FROM rapporten WHERE fname LIKE ?"),
                                 {QStringLiteral("%_%1.pdf").arg(added->xGood)});
        if (!archived.next())
            return o;
        const int volgnr = archived.value(0).toInt();
        archived.finish();
        // Fetched as the report window fetches it.
        TDOSServerMethodsClient dos(&connection, false);
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream;
        const auto r = dos.D_GetRapportFile(volgnr, QStringLiteral("demo"), size, stream);
        EXPECT_TRUE(r && r->IsSuccess && stream);
        if (!stream)
            return o;
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("rapport.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stream->readAll());
        file.close();
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(path), QPdfDocument::Error::None);
        o.pages = pdf.pageCount();
        for (int page = 0; page < pdf.pageCount(); ++page)
            o.text += pdf.getAllText(page).text() + u'\n';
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
        sel->QRYnr = 2;
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_DOC_Get(sel.get(), result);
        EXPECT_TRUE(result && result->IsSuccess && sets);
        return sets;
    }
};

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
    ASSERT_GT(rows->RecordCount(), 2);
    double total = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString doc = rows->FieldByName(QStringLiteral("doc")).AsString().trimmed();
        if (doc != QLatin1String("*SCAN*")) {
            EXPECT_TRUE(o.text.contains(doc)) << doc.toStdString();
        }
        const double koers = rows->FieldByName(QStringLiteral("koers")).AsFloat();
        const double t = rows->FieldByName(QStringLiteral("totaal")).AsFloat() * (koers > 0 ? koers : 1);
        EXPECT_TRUE(o.text.contains(reportAmount(std::round(t * 100) / 100))) << t;
        total += std::round(t * 100) / 100;
    }
    EXPECT_TRUE(o.text.contains(QStringLiteral("Totaal dagboek (%1 documenten)").arg(rows->RecordCount())))
        << o.text.toStdString();
    EXPECT_TRUE(o.text.contains(reportAmount(total))) << reportAmount(total).toStdString();
}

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
        EXPECT_TRUE(o.text.contains(QStringLiteral("Maand ") + day.mid(3))) << day.toStdString();
        EXPECT_TRUE(o.text.contains(QStringLiteral("Totaal ") + day.mid(3))) << day.toStdString();
    }
}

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
    auto sets = dos.D_GetDSAdr2(job->Selectie.get(), result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *list = sets->GetDataSet(QStringLiteral("DOSADR"));
    int relations = 0;
    for (list->First(); !list->Eof(); list->Next()) {
        if (list->FieldByName(QStringLiteral("contactid")).AsInteger() != 0)
            continue;
        ++relations;
        const QString klnr = list->FieldByName(QStringLiteral("klnr")).AsString().trimmed();
        EXPECT_TRUE(o.text.contains(klnr)) << klnr.toStdString();
    }
    EXPECT_GT(relations, 1);
    EXPECT_TRUE(o.text.contains(QStringLiteral("%1 relaties").arg(relations)));
}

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
        double debit = 0, credit = 0;
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            const QString brs = accounts->FieldByName(QStringLiteral("brs")).AsString().trimmed();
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
        p->Titel = reportDate(from).right(7);
        pars->AddPeriode(std::move(p));
    }
    return pars;
}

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

TEST_F(Reports, TheAnalyticMatrixAndHistoryShowTheAnalyticLinesOfThePlansRange)
{
    QSqlQuery doc = sql(QStringLiteral("SELECT soortdoc, dagb, volgnr, bdatum FROM doc_headers WHERE dossierid = 1 AND "
                                       "bjnr = 1 AND soortdoc = 'A' ORDER BY volgnr LIMIT 1"));
    ASSERT_TRUE(doc.next());
    const QVariantList key{doc.value(0), doc.value(1), doc.value(2)};
    doc.finish();
    const struct {
        int volgnr2;
        const char *plan, *arek;
        double db;
    } lines[] = {{1, "KOST", "100100", 60}, {2, "KOST", "100200", 40}, {3, "PROJ", "200001", 99}};
    for (const auto &l : lines)
        sql(QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                           "plankode, arek, db) VALUES (1, 1, ?, ?, ?, 1, 0, ?, '610000', ?, ?, ?)"),
            key + QVariantList{l.volgnr2, QLatin1String(l.plan), QLatin1String(l.arek), l.db});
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
    history->SoortDocA = false;
    o = run(*history);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("geen analytische boekingen"))) << "no purchase documents asked";
    history->SoortDocA = true;
    o = run(*history);
    ASSERT_EQ(o.status, 3) << o.errorlog.toStdString();
    EXPECT_TRUE(o.text.contains(QStringLiteral("100200 - Verkoop")));
    EXPECT_TRUE(o.text.contains(reportAmount(40)));
    EXPECT_FALSE(o.text.contains(QStringLiteral("Administratie"))) << "outside the range";
}

TEST_F(Reports, AReportThatCannotBeMadeFailsWithItsReasonAndLeavesNoFile)
{
    struct Case {
        const char *name;
        int rnr;
        const char *module;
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
        pars->RModule = QLatin1String(c.module);
        const int archived = reportCount();
        const Outcome o = run(*pars);
        EXPECT_EQ(o.status, 99);
        EXPECT_TRUE(o.errorlog.contains(QLatin1String(c.reason))) << o.errorlog.toStdString();
        EXPECT_EQ(reportCount(), archived);
    }
}

TEST(ReportWriter, ALongReportRunsOverPagesWithHeadingsAndPageNumbers)
{
    ksb::standin::ReportWriter w({QStringLiteral("Lange lijst"), QStringLiteral("Demo BV"), QString(), QString(),
                                  QString(), QString(), {}},
                                 {{QStringLiteral("Nr"), 8}, {QStringLiteral("Bedrag"), 12, true}});
    for (int i = 1; i <= 300; ++i)
        w.row({QString::number(i), reportAmount(i * 1000.5)});
    const QByteArray pdf = w.finish();
    EXPECT_GT(w.pages(), 3);
    QTemporaryDir tmp;
    QFile file(tmp.filePath(QStringLiteral("r.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QPdfDocument doc;
    ASSERT_EQ(doc.load(file.fileName()), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), w.pages());
    const QString last = doc.getAllText(doc.pageCount() - 1).text();
    EXPECT_TRUE(last.contains(QStringLiteral("Blz. %1").arg(w.pages())));
    EXPECT_TRUE(last.contains(QStringLiteral("Bedrag"))) << "headings on every page " << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("300.150,00")));
    EXPECT_EQ(reportAmount(-1234567.891), QStringLiteral("-1.234.567,89"));
}

} // namespace
