#pragma once

// The main of a benchmark against the stand-in in this process.

#include <functional>

namespace ksb::bench {

// Runs the benchmarks asked for on the command line in an offscreen application with the
// record classes registered; `close` then closes the benchmark's windows and its client.
int runAgainstStandin(int &argc, char **argv, const std::function<void()> &close);

} // namespace ksb::bench
