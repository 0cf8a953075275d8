// The Intrastat line dialog listing every goods code ("%", as it does when it opens) of a
// nomenclature of 10,000 codes, against the stand-in in this process, compared with
// decoding the same answer's dataset container alone.
//
// Input: 10,000 goods codes of dossier 1 (code, description, a unit on every third).
// Measured: BM_SearchAll = ZoekGoederencode with "%" (the table read, the transfer, the
// decoding, the dialog's table, the first row current with its unit and the check).
// BM_OpenDialog = creating the dialog and StelIn for a new line (the code lists and the
// same search). BM_ServerCall = the table read alone (the stand-in's query, transfer and
// decoding). BM_DecodeDataset = TFDJSONDataSets::fromJson of the search's answer: the
// reference.
// Goal: the search at most 3 times the decoding. The stand-in's SQLite query runs on
// other threads of this process, so the client's share is read from the CPU time of the
// benchmark thread: BM_SearchAll's CPU time against BM_DecodeDataset's. (The Time column
// is wall time and holds the stand-in's query and writing of the answer as well; the CPU
// column holds all the client does for the search: the request, the receiving of the
// answer, finding and decoding its container, and the dialog's table and grid.)
//
// The two sides of that ratio do not run alike: BM_DecodeDataset decodes in a tight loop
// with its buffers and code in the caches, while the search does all its work right
// after its thread has waited some 25 ms for the stand-in's answer, time in which other
// work has taken the caches, and the same work then runs markedly slower.
// BM_DecodeAfterIdle shows the size of that: the same decoding, each one after this
// thread has waited as long as one table read takes, of a copy of the answer made just
// before it (as the transfer leaves it). It is a second reference to read the goal
// against, not the goal's.
#include "KSB3412.h"

#include "BASE500Objects.h"
#include "BenchMain.h"
#include "DatasetAnswers.h"
#include "DemoClient.h"
#include "RelationParameters.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>

#include <chrono>
#include <thread>

namespace {

constexpr int kCodes = 10'000;

void seed(QSqlDatabase db)
{
    ksb::standin::createIntrastatTables(db);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO dosisgc (dossierid, iscode, oms, aanv) VALUES (1, ?, ?, ?)"));
    for (int i = 0; i < kCodes; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(10000000 + i * 8999, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Goederen van soort %1, niet elders genoemd").arg(i));
        q.addBindValue(i % 3 == 0 ? QStringLiteral("p/st") : QString(""));
        q.exec();
    }
    db.commit();
}

struct Fixture {
    ksb::bench::DemoClient client{{}, seed};
    std::unique_ptr<TKSB3412Form> dialog;
    QByteArray answer; // the container of one search
    std::chrono::nanoseconds readTime{}; // the wall time of one table read

    Fixture()
    {
        dialog = std::make_unique<TKSB3412Form>(client.dm.get());
        dialog->StelIn(19);
        TKSBServerMethodsClient proxy(client.dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        QElapsedTimer clock;
        clock.start();
        auto sets = proxy.D_Open_aTBL(QStringLiteral("DOSisgc"), QStringLiteral("*"), QStringLiteral("iscode LIKE '%'"),
                                      QStringLiteral("iscode"), -1, -1, result);
        readTime = std::chrono::nanoseconds(clock.nsecsElapsed());
        if (!sets || !result || !result->IsSuccess)
            throw std::runtime_error("the goods codes could not be read");
        answer = sets->toJson();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_SearchAll(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.dialog->EDgc->setText(QStringLiteral("%"));
        f.dialog->ZoekGoederencode();
    }
    state.counters["rows"] = f.dialog->CDSh.RecordCount();
}
BENCHMARK(BM_SearchAll)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->UseRealTime();

void BM_ServerCall(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        TKSBServerMethodsClient proxy(f.client.dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_Open_aTBL(QStringLiteral("DOSisgc"), QStringLiteral("*"), QStringLiteral("iscode LIKE '%'"),
                                      QStringLiteral("iscode"), -1, -1, result);
        benchmark::DoNotOptimize(sets);
    }
}
BENCHMARK(BM_ServerCall)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->UseRealTime();

void BM_OpenDialog(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        TKSB3412Form dialog(f.client.dm.get());
        dialog.StelIn(19);
        benchmark::DoNotOptimize(dialog.CDSh.RecordCount());
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->UseRealTime();

void BM_DecodeDataset(benchmark::State &state)
{
    Fixture &f = fixture();
    ksb::bench::decodeDataset(state, f.answer);
}
BENCHMARK(BM_DecodeDataset)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->UseRealTime();

void BM_DecodeAfterIdle(benchmark::State &state)
{
    Fixture &f = fixture();
    QByteArray received; // freed outside the timing, as BM_DecodeDataset frees no text
    for (auto _ : state) {
        state.PauseTiming();
        // The idle time stands for the wait on the server, so here it is a set sleep.
        std::this_thread::sleep_for(f.readTime);
        received = QByteArray(f.answer.constData(), f.answer.size());
        state.ResumeTiming();
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(received);
        benchmark::DoNotOptimize(sets);
    }
    state.counters["idle_ms"] = std::chrono::duration<double, std::milli>(f.readTime).count();
}
BENCHMARK(BM_DecodeAfterIdle)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().dialog.reset();
        fixture().client.close();
    });
}
