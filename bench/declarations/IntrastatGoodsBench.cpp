// The Intrastat line dialog listing every goods code ("%", as it does when it opens) of a
// nomenclature of 10,000 codes, against the stand-in in this process, compared with
// decoding the same answer's dataset container.
//
// Input: 10,000 goods codes of dossier 1 (code, description, a unit on every third).
// Measured: BM_SearchAll = ZoekGoederencode with "%" (the table read, the transfer, the
// decoding, the dialog's table, the first row current with its unit and the check).
// BM_OpenDialog = creating the dialog and StelIn for a new line (the code lists and the
// same search). BM_ServerCall = the table read alone (the stand-in's query, transfer and
// decoding). BM_DecodeDataset = TFDJSONDataSets::fromJson of the search's answer in a
// tight loop.
// Goal: the search at most 3 times the decoding of its dataset. The stand-in's SQLite
// query runs on other threads of this process, so the client's share is read from the CPU
// time of the benchmark thread. (The Time column is wall time and holds the stand-in's
// query and writing of the answer as well; the CPU column holds all the client does for
// the search: the request, the receiving of the answer, finding and decoding its
// container, and the dialog's table and grid.)
//
// Two references for that decoding, because the two do not run alike:
// - BM_DecodeDataset decodes in a tight loop, with its buffers and code in the caches.
// - The search decodes its answer right after its thread has waited some 25 ms for the
//   stand-in, time in which the caches are taken by other work, and the same decoding then
//   runs about twice as long. BM_SearchAll therefore also times the decoding inside each
//   search, where the wire layer calls it: this benchmark is linked with the container
//   decoder wrapped (CMakeLists.txt), so the product code is the same as the client's. Its
//   counters: decode_ms, the search's own decoding per search (thread CPU), and
//   per_decode, the search's CPU over that decoding.
// - BM_DecodeAfterIdle: the tight-loop decoding, each time after this thread has waited as
//   long as one table read takes, of a copy of the answer made just before it (as the
//   transfer leaves it): the size of the caches' part without the stand-in.
#include "KSB3412.h"

#include "BASE500Objects.h"
#include "BenchMain.h"
#include "DatasetAnswers.h"
#include "DemoClient.h"
#include "Ratio.h"
#include "RelationParameters.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>

#include <chrono>
#include <thread>

#include <time.h>

namespace {

constexpr int kCodes = 10'000;

std::chrono::nanoseconds threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The decoding the searches did on the benchmark thread (the stand-in's threads decode no
// containers, but are left out all the same).
std::thread::id g_benchThread;
std::chrono::nanoseconds g_decodeCpu{};

} // namespace

using ksb::datasnap::TFDJSONDataSets;

// The wire layer's container decoder, TFDJSONDataSets::fromLeadingJson, as the linker
// passes it here (--wrap in CMakeLists.txt): the real one, timed.
extern "C" std::unique_ptr<TFDJSONDataSets>
__real__ZN3ksb8datasnap15TFDJSONDataSets15fromLeadingJsonE14QByteArrayViewRx(QByteArrayView text, qsizetype &length);

extern "C" std::unique_ptr<TFDJSONDataSets>
__wrap__ZN3ksb8datasnap15TFDJSONDataSets15fromLeadingJsonE14QByteArrayViewRx(QByteArrayView text, qsizetype &length)
{
    if (std::this_thread::get_id() != g_benchThread)
        return __real__ZN3ksb8datasnap15TFDJSONDataSets15fromLeadingJsonE14QByteArrayViewRx(text, length);
    const auto start = threadCpu();
    auto sets = __real__ZN3ksb8datasnap15TFDJSONDataSets15fromLeadingJsonE14QByteArrayViewRx(text, length);
    g_decodeCpu += threadCpu() - start;
    return sets;
}

namespace {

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
    g_benchThread = std::this_thread::get_id();
    g_decodeCpu = {};
    const auto start = threadCpu();
    for (auto _ : state) {
        f.dialog->EDgc->setText(QStringLiteral("%"));
        f.dialog->ZoekGoederencode();
    }
    const auto searchCpu = threadCpu() - start;
    state.counters["rows"] = f.dialog->CDSh.RecordCount();
    if (g_decodeCpu.count() == 0)
        state.SkipWithError("the search decoded no container through the wire layer");
    else {
        state.counters["decode_ms"] = std::chrono::duration<double, std::milli>(g_decodeCpu).count() / state.iterations();
        state.counters["per_decode"] = double(searchCpu.count()) / double(g_decodeCpu.count());
    }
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

// The client's share of the search against the decode of its answer, both as CPU time of
// this thread.
const bool searchGoal = ksb::bench::registerRatio({"Intrastat goods search / decode (CPU)", 3.0,
    [] { benchmark::DoNotOptimize(ksb::datasnap::TFDJSONDataSets::fromJson(fixture().answer)); },
    [] {
        Fixture &f = fixture();
        f.dialog->EDgc->setText(QStringLiteral("%"));
        f.dialog->ZoekGoederencode();
    },
    9, 1, 1, ksb::bench::RatioClock::ThreadCpu});

} // namespace

int main(int argc, char **argv)
{
    return ksb::bench::runAgainstStandin(argc, argv, [] {
        fixture().dialog.reset();
        fixture().client.close();
    });
}
