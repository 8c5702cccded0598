/*
 * Starts Qt, then lets Google Benchmark read the command line and run what it selects.
 */
#include "qt_benchmarks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace pko::bench {

int RunQtBenchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a caller's choice wins
    QApplication application(argc, argv);
    // QApplication has already taken its own options out of argv, so anything left after this is
    // unknown to both.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace pko::bench
