/*
 * Turns the medians of finished paired runs into one manually timed benchmark iteration and its
 * counters.
 */
#include "paired_report.h"

namespace pko::bench {

bool ReportPaired(benchmark::State& state, const PairedRuns& runs, const char* failure,
                  const char* secondCounter, const char* ratioCounter) {
    if (runs.failed) {
        state.SkipWithError(failure);
        return false;
    }
    state.SetIterationTime(runs.firstMedian);
    // Medians are in seconds, as SetIterationTime() takes them: 0.25 shows as 250.
    state.counters[secondCounter] = runs.secondMedian * 1000;
    if (ratioCounter != nullptr) state.counters[ratioCounter] = runs.ratioMedian;
    return true;
}

}  // namespace pko::bench
