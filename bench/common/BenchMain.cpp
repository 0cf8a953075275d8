/*
 * Runs the registered benchmarks in one offscreen QApplication and calls `close` while that
 * application still exists, so widgets destroyed there still have it.
 */
#include "BenchMain.h"

#include "RegisterRecordClasses.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace ksb::bench {

int runAgainstStandin(int &argc, char **argv, const std::function<void()> &close)
{
    // Qt picks its platform when the application is constructed, so this comes first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterRecordClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    close();
    benchmark::Shutdown();
    return 0;
}

} // namespace ksb::bench
