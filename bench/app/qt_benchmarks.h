#pragma once

namespace pko::bench {

// Runs the benchmarks the command line selects (Google Benchmark's options) under a
// QApplication, which fonts, paint devices and windows need; on the offscreen platform, so
// no display is needed, unless QT_QPA_PLATFORM chooses another. Returns main()'s exit code.
int RunQtBenchmarks(int argc, char** argv);

}  // namespace pko::bench
