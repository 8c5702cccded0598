#pragma once

#include <benchmark/benchmark.h>

#include "child_process.h"

namespace pko::bench {

// Reports paired runs as the benchmark's iteration: the first command's median as its time,
// the second's median in milliseconds as `secondCounter`, and the median ratio as
// `ratioCounter` unless that is null. When a run failed, skips the benchmark with `failure`
// and returns false.
bool ReportPaired(benchmark::State& state, const PairedRuns& runs, const char* failure,
                  const char* secondCounter, const char* ratioCounter);

}  // namespace pko::bench
