#pragma once

// A goal stated as a ratio of two times (the work against its reference), measured with
// both sides in one state of the process: the allocator's thresholds fixed once at start,
// both sides warmed, then rounds that run the two in turns (the order alternating), each
// round giving one ratio. The bench prints the minimum, median and maximum of the
// per-round ratio with the goal beside it, in one line:
//   ratio <name>: min 1.21 median 1.25 max 1.33 (goal <= 1.50, met) over 15 rounds; ...
// With KSB_RATIO_ROUNDS=1 each round's two times go to stderr as well, with the side that
// ran first: a spread that both sides show at once is the machine's, not the program's.

#include <functional>
#include <string>

namespace ksb::bench {

// Fixes glibc's mmap and trim thresholds, so that memory a side gives back stays with the
// process and the next side (or round) does not fault it in again; the dynamic threshold
// would otherwise move with whatever ran first. Runs once; every ratio bench calls it at
// start (registering a ratio does).
void holdAllocatorState();

enum class RatioClock {
    Wall, // steady clock
    ThreadCpu, // CPU time of the benchmark thread: the client's share where a server in
               // this process works on other threads
};

struct RatioGoal {
    std::string name; // what is compared, e.g. "relation list fill / decode"
    double goal = 0; // the measured side at most this many times the reference
    std::function<void()> reference;
    std::function<void()> measured;
    int rounds = 15;
    int warmups = 2; // rounds of both sides before the timing
    int calls = 1; // calls of each side per round, for work of microseconds
    RatioClock clock = RatioClock::Wall;
    // Optional: run once before the first round (test data built outside the timing),
    // and once after the last (what it built given back).
    std::function<void()> prepare;
    std::function<void()> finish;
};

// Registers the benchmark "ratio/<name>" (one iteration) that runs the rounds and prints
// the ratio line; its counters hold the same figures. Returns true, for use in a static
// initialiser.
bool registerRatio(RatioGoal goal);

// The figures of one comparison, for benches that time their rounds themselves.
struct RatioFigures {
    double min = 0, median = 0, max = 0;
    double referenceMs = 0, measuredMs = 0; // medians of one call
};
// Prints the ratio line.
void printRatio(const std::string &name, double goal, const RatioFigures &f, int rounds);

} // namespace ksb::bench
