// `pko --payers-import` of a CSV file of payers into a new table, as a whole process, paired
// with copying the table it makes (`cp`), at 1,000, 10,000 and 65,535 payers: the ratio says
// what the import costs beyond writing the table out, and the three sizes that it grows with
// the rows alone. The import's peak memory is set against the size of the table it makes.
// The CSV files are pko's own export of tables filled as a bookkeeper's are.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "large_payer_table.h"
#include "payers/payer_table.h"
#include "work_directory.h"

namespace {

namespace fs = std::filesystem;
using pko::bench::WorkDirectory;

struct Run {
    double seconds = -1;
    long peakKilobytes = 0;
};

// One run of `arguments` to its exit: its wall time and its peak resident memory.
Run TimedRunWithPeak(const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = pko::bench::StartChild(arguments);
    if (child < 0) return {};
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The CSV file of `count` payers, made once.
fs::path PayersCsv(std::uint32_t count) {
    const fs::path source = WorkDirectory() / ("source-" + std::to_string(count));
    const fs::path csv = WorkDirectory() / ("payers-" + std::to_string(count) + ".csv");
    if (fs::exists(csv)) return csv;
    fs::create_directories(source);
    fs::current_path(source);
    pko::bench::WriteLargePayerTable(count);
    pko::bench::RunToExit({PKO_BINARY, "--payers-export", csv.string()});
    fs::current_path(WorkDirectory());
    return csv;
}

void BM_PayersImportPairedWithCopy(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const fs::path csv = PayersCsv(count);
    const fs::path directory = WorkDirectory() / ("import-" + std::to_string(count));
    fs::create_directories(directory);
    fs::current_path(directory);
    // The made-up bank numbers of the table need not agree with their check digits.
    const std::vector<std::string> import = {PKO_BINARY, "--payers-import", csv.string(),
                                             "--force"};
    const std::vector<std::string> copy = {"cp", pko::kPayerTableName, "copy.dbf"};
    const int pairs = count > 10'000 ? 15 : 40;
    for (auto _ : state) {
        std::vector<double> imports, copies, ratios, peaks;
        std::uintmax_t tableBytes = 0;
        for (int i = 0; i < pairs; ++i) {
            fs::remove_all(pko::kPayerDirectory);
            fs::remove("copy.dbf");
            const Run imported = TimedRunWithPeak(import);
            const Run copied = TimedRunWithPeak(copy);
            if (imported.seconds < 0 || copied.seconds <= 0) {
                state.SkipWithError("the import or the copy failed");
                break;
            }
            tableBytes = fs::file_size(pko::kPayerTableName);
            imports.push_back(imported.seconds);
            copies.push_back(copied.seconds);
            ratios.push_back(imported.seconds / copied.seconds);
            peaks.push_back(static_cast<double>(imported.peakKilobytes) * 1024.0);
        }
        if (imports.empty()) break;
        state.SetIterationTime(Median(imports));
        state.counters["cp_ms"] = Median(copies) * 1000;
        state.counters["ratio"] = Median(ratios);
        state.counters["peak_MB"] = Median(peaks) / (1024.0 * 1024.0);
        state.counters["peak_per_table"] = Median(peaks) / static_cast<double>(tableBytes);
        state.counters["us_per_payer"] = Median(imports) * 1e6 / count;
    }
    fs::current_path(WorkDirectory());
}
BENCHMARK(BM_PayersImportPairedWithCopy)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(pko::kMaxRecords)
    ->ArgName("payers")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
