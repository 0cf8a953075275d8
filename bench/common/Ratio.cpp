/*
 * Times a measured function against a reference in alternating rounds and judges the median of the
 * per-round ratios against a goal. registerRatio wraps a goal in a benchmark of a single
 * iteration; that iteration runs the warm-ups and all rounds itself, and the figures go to the
 * counters and to one line on stdout. Allocator settings are fixed at registration, for the whole
 * process.
 */
#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace ksb::bench {

// Setting these thresholds also switches off glibc's own adjustment of the mmap threshold, which
// would otherwise shift as large blocks are freed and make later rounds differ from earlier ones.
void holdAllocatorState()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Blocks up to 32 MiB (glibc's largest mmap threshold on 64 bits) come from the
        // heap, and the heap is not trimmed below 1 GiB of free memory at its top.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
        mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    });
}

namespace {

double nowMs(RatioClock clock)
{
    // Counts the calling thread's processor time only: waiting, and work done on other threads,
    // are left out.
    if (clock == RatioClock::ThreadCpu) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gives the mean time of one call: 4 calls in 20 ms give 5 ms. `calls` must be at least 1.
double timed(const RatioGoal &g, const std::function<void()> &side)
{
    const double start = nowMs(g.clock);
    for (int i = 0; i < g.calls; ++i)
        side();
    return (nowMs(g.clock) - start) / g.calls;
}

// KSB_RATIO_ROUNDS=1 prints every round's two times on stderr, to see where a spread
// comes from (one side, or both at once as when the machine is busy).
bool traceRounds()
{
    static const bool on = [] {
        const char *v = std::getenv("KSB_RATIO_ROUNDS");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}

// Takes a copy, so the caller's values keep their round order. An even count averages the middle
// two: 1, 2, 4, 9 gives 3. The list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

void printRatio(const std::string &name, double goal, const RatioFigures &f, int rounds)
{
    std::printf("ratio %s: min %.3f median %.3f max %.3f (goal <= %.2f, %s) over %d rounds; "
                "medians %.4f ms against %.4f ms\n",
        name.c_str(), f.min, f.median, f.max, goal, f.median <= goal ? "met" : "NOT MET", rounds, f.measuredMs,
        f.referenceMs);
    std::fflush(stdout);
}

// The constant result lets a namespace-scope variable be initialised with this call, which
// registers the goal before main runs the benchmarks.
bool registerRatio(RatioGoal goal)
{
    holdAllocatorState();
    // Built before the goal is moved into the lambda below.
    const std::string name = "ratio/" + goal.name;
    benchmark::RegisterBenchmark(name.c_str(), [g = std::move(goal)](benchmark::State &state) {
        std::vector<double> ratios, refs, works;
        if (g.prepare)
            g.prepare();
        for (auto _ : state) {
            for (int i = 0; i < g.warmups; ++i) {
                g.reference();
                g.measured();
            }
            for (int r = 0; r < g.rounds; ++r) {
                // The side that runs first alternates, so neither always meets the
                // other's leftovers.
                double ref, work;
                if (r % 2) {
                    work = timed(g, g.measured);
                    ref = timed(g, g.reference);
                } else {
                    ref = timed(g, g.reference);
                    work = timed(g, g.measured);
                }
                refs.push_back(ref);
                works.push_back(work);
                if (traceRounds())
                    std::fprintf(stderr, "ratio %s: round %d, %s first: %.3f ms against %.3f ms, %.3f\n",
                        g.name.c_str(), r + 1, r % 2 ? "measured" : "reference", work, ref, ref > 0 ? work / ref : 0);
                // A reference time of zero gives ratio 0 instead of a division by zero.
                ratios.push_back(ref > 0 ? work / ref : 0);
            }
        }
        if (g.finish)
            g.finish();
        RatioFigures f;
        // Needs at least one round, as the smallest element of an empty list cannot be read.
        f.min = *std::min_element(ratios.begin(), ratios.end());
        f.max = *std::max_element(ratios.begin(), ratios.end());
        // This is not the quotient of the two medians below: references 10, 20, 30 with measured
        // 20, 20, 90 give ratios 2, 1, 3 and median 2, while both time medians are 20.
        f.median = median(ratios);
        f.referenceMs = median(refs);
        f.measuredMs = median(works);
        state.counters["ratio_min"] = f.min;
        state.counters["ratio_median"] = f.median;
        state.counters["ratio_max"] = f.max;
        state.counters["goal"] = g.goal;
        printRatio(g.name, g.goal, f, g.rounds);
    })->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}

} // namespace ksb::bench
