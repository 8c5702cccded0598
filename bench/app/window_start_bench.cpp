// The window: from construction to its first paint in this process; from a process's start to
// its window's first paint, alone and paired with a minimal Qt window; and the resident memory of
// the real program idling with its window open. All on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include <QAbstractScrollArea>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/form_view.h"
#include "app/order_window.h"
#include "child_process.h"
#include "first_paint.h"
#include "order/order_files.h"
#include "paired_report.h"
#include "qt_benchmarks.h"
#include "sample_order.h"
#include "work_directory.h"

namespace {

constexpr int kPaintBoundMs = 10000;
const char* const kOneStartOption = "--start-window-once";

// Nanoseconds on the steady clock, which is the same for every process of the machine.
long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Builds the window with the sample order, waits for its form's first paint and writes the
// time of that paint out; what pko's window start does apart from reading its files. Ends
// the process there: closing the window is no part of the start, and a whole-process timing
// of this form then compares with the minimal window's.
bool ShowWindowUntilFirstPaint() {
    pko::OrderWindow window(pko::test::SampleOrder(), pko::AppearanceSettings{});
    window.show();
    if (!pko::bench::WaitForFirstPaint(*window.View().viewport(), kPaintBoundMs)) return false;
    std::printf("%lld\n", SteadyNanoseconds());
    std::_Exit(std::fflush(stdout) == 0 ? 0 : 1);
}

void BM_WindowToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pko::OrderWindow window(pko::test::SampleOrder(), pko::AppearanceSettings{});
        window.show();
        if (!pko::bench::WaitForFirstPaint(*window.View().viewport(), kPaintBoundMs)) {
            state.SkipWithError("the window was not painted");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_WindowToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

// This program started again in its one-start form: loading, the application, the window and
// its first paint, timed from just before the start to the moment the paint was done, which
// the child writes out; its exit is not counted.
void BM_ProcessStartToFirstPaint(benchmark::State& state) {
    const std::vector<std::string> command = {
        std::filesystem::read_symlink("/proc/self/exe").string(), kOneStartOption};
    const std::string paintedAt = (pko::bench::WorkDirectory() / "painted_at").string();
    for (auto _ : state) {
        const long long start = SteadyNanoseconds();
        long long painted = 0;
        if (pko::bench::RunToExit(command, paintedAt) != 0 ||
            !(std::ifstream(paintedAt) >> painted) || painted < start) {
            state.SkipWithError("the one-start run failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(painted - start) * 1e-9);
    }
}
BENCHMARK(BM_ProcessStartToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

// The one-start form and the minimal Qt window of bench/app/minimal_window.cpp, in pairs, each
// a whole process that ends at its first paint: the start's cost beside Qt's own floor.
void BM_StartToFirstPaintPairedWithMinimalWindow(benchmark::State& state) {
    const std::vector<std::string> ours = {std::filesystem::read_symlink("/proc/self/exe").string(),
                                           kOneStartOption};
    const std::vector<std::string> minimal = {PKO_MINIMAL_WINDOW};
    const std::string output = (pko::bench::WorkDirectory() / "painted_at").string();
    for (auto _ : state) {
        if (!pko::bench::ReportPaired(state, pko::bench::RunPaired(ours, output, minimal, {}, 21),
                                      "the one-start run or the minimal window failed",
                                      "minimal_ms", "times_minimal")) {
            break;
        }
    }
}
BENCHMARK(BM_StartToFirstPaintPairedWithMinimalWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The real program with its window open and nothing to do, closed by SIGTERM as a user's
// session end would close it.
void BM_IdleWindowResidentMemory(benchmark::State& state) {
    if (pko::WriteOrderFile(pko::bench::WorkDirectory() / "sample.zet", pko::test::SampleOrder())) {
        state.SkipWithError("cannot write the sample order");
        return;
    }
    double residentMiB = 0;
    for (auto _ : state) {
        const pid_t child = pko::bench::StartChild({PKO_BINARY, "sample.zet"});
        std::this_thread::sleep_for(std::chrono::seconds(2));  // let it start and settle
        const long long resident = pko::bench::ResidentBytes(child);
        kill(child, SIGTERM);
        if (pko::bench::WaitForExit(child) != 0 || resident < 0) {
            state.SkipWithError("pko did not run with its window until SIGTERM");
            return;
        }
        residentMiB = static_cast<double>(resident) / (1024.0 * 1024.0);
    }
    state.counters["resident_MiB"] = residentMiB;
}
BENCHMARK(BM_IdleWindowResidentMemory)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kOneStartOption) == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed; a caller's choice wins
        QApplication application(argc, argv);
        return ShowWindowUntilFirstPaint() ? 0 : 1;
    }
    pko::bench::WorkDirectory();  // the window writes its last order there
    return pko::bench::RunQtBenchmarks(argc, argv);
}
