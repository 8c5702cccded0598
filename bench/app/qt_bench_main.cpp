// main() for the benchmarks that need a QApplication: fonts, paint devices and windows.
#include "qt_benchmarks.h"

int main(int argc, char** argv) { return pko::bench::RunQtBenchmarks(argc, argv); }
