// The journal print of 20,000 sales documents rendered to PDF by the stand-in's report
// writer, against reading the same rows with the journals browser's read.
//
// Input: one journal of 20,000 documents (three journal lines each) in the demo dossier.
// Measured: BM_ReadRows = the browser's read of the whole journal (the rows the print
// lists); BM_JournalPrint = the report job's work: the same read, the layout and the PDF.
// Counters: ms_per_1000_rows, pages, and peak_rss_MB, the process's peak resident memory
// after the benchmark (the read runs first, so the print's peak above it is what the
// writer adds; it draws page by page and keeps no rows beside the read).
#include "BenchMain.h"
#include "DateTime.h"
#include "DemoClient.h"
#include "Documents.h"
#include "KSB500Objects.h"
#include "Relations.h"
#include "Reports.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

namespace {

constexpr int kDocuments = 20'000;

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

struct Fixture {
    // The documents family reads the relations' columns (names, the relation's defaults).
    ksb::bench::DemoClient client{[](ksb::standin::StandinServer &s) {
                                      ksb::standin::installRelations(s);
                                      ksb::standin::installDocuments(s);
                                  },
                                  seed};

    static void seed(QSqlDatabase db)
    {
        db.transaction();
        QSqlQuery h(db), l(db);
        h.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                                 "fdatum, vdatum, ldatum, klnr, ref, totaal, btw, comm) VALUES (1, 1, 'V', 'BENCH', ?, 1, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        l.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, kl, klnr, "
                                 "oms, db, cr) VALUES (1, 1, 'V', 'BENCH', ?, ?, ?, ?, ?, ?, ?, ?)"));
        const double start = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year(), 1, 1));
        for (int i = 1; i <= kDocuments; ++i) {
            const double date = start + (i * 360) / kDocuments;
            const double netto = 100 + i % 900, btw = netto * 0.21;
            const QString klnr = QStringLiteral("%1/000").arg(1 + i % 10, 6, 10, QLatin1Char('0'));
            for (const QVariant &v : QVariantList{i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), date, date,
                                                  date + 30, date, klnr, QStringLiteral("REF-%1").arg(i), netto + btw,
                                                  btw, QStringLiteral("Factuur %1").arg(i)})
                h.addBindValue(v);
            h.exec();
            const struct {
                const char *brs, *kl;
                QString oms;
                double db, cr;
            } lines[] = {{"400000", "K", QStringLiteral("Klant %1").arg(1 + i % 10), netto + btw, 0},
                         {"700000", "", QStringLiteral("Verkoop"), 0, netto},
                         {"451000", "", QStringLiteral("Btw"), 0, btw}};
            int lynnr = 0;
            for (const auto &line : lines) {
                for (const QVariant &v : QVariantList{i, ++lynnr, QLatin1String(line.brs), QLatin1String(line.kl),
                                                      *line.kl ? klnr : QString(""), line.oms, line.db, line.cr})
                    l.addBindValue(v);
                l.exec();
            }
        }
        db.commit();
    }

    std::unique_ptr<TAfdrDagbPars> job() const
    {
        auto pars = ksb::datasnap::makeRecord<TAfdrDagbPars>();
        pars->RNr = 0;
        pars->RNaam = QStringLiteral("Verkopen");
        pars->RDossierOms = QStringLiteral("Demo BV");
        pars->Dagboek = QStringLiteral("BENCH");
        pars->DocSel->Bjnr = 1;
        pars->DocSel->SoortDoc = QStringLiteral("V");
        pars->DocSel->Dagb = QStringLiteral("BENCH");
        pars->DocSel->QRYnr = 2;
        return pars;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadRows(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto pars = f.job();
    QSqlDatabase db = f.client.server->storage().db();
    int rows = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        auto table = ksb::standin::documentList(db, 1, *pars->DocSel);
        ns += t.nsecsElapsed();
        rows = table->RecordCount();
    }
    state.counters["rows"] = rows;
    state.counters["ms_per_1000_rows"] = double(ns) / 1e6 / double(state.iterations()) / (rows / 1000.0);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_JournalPrint(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto pars = f.job();
    QSqlDatabase db = f.client.server->storage().db();
    QElapsedTimer t;
    qint64 ns = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        t.start();
        const QByteArray pdf = ksb::standin::makeReport(db, 1, QStringLiteral("demo"), *pars);
        ns += t.nsecsElapsed();
        bytes = pdf.size();
    }
    state.counters["ms_per_1000_rows"] = double(ns) / 1e6 / double(state.iterations()) / (kDocuments / 1000.0);
    state.counters["pdf_MB"] = double(bytes) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_JournalPrint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] { fixture().client.close(); });
}
