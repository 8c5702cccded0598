// The payer table at its largest (65,535 payers, about 40 MB): `pko --payers-export` as a
// whole process against dbview listing the same table, and opening the payer list (backup
// copy, rewrite, list filled) in-process, with the memory the open list takes.
#include <unistd.h>

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "dbf/table_info.h"
#include "large_payer_table.h"
#include "payers/payer_choice.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_name_model.h"
#include "payers/payer_table.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using pko::bench::WorkDirectory;

// The table, made once for every benchmark of the program.
void EnsureLargeTable() {
    static const bool made = [] {
        WorkDirectory();
        pko::bench::WriteLargePayerTable(pko::kMaxRecords);
        return true;
    }();
    benchmark::DoNotOptimize(made);
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& command) {
    EnsureLargeTable();
    if (pko::bench::RunToExit(command) != 0) {
        state.SkipWithError((command.front() + " failed").c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(pko::bench::RunToExit(command));
    state.counters["payers"] = pko::kMaxRecords;
}

void BM_PayersExportProcess(benchmark::State& state) {
    RunProcess(state, {PKO_BINARY, "--payers-export", (WorkDirectory() / "payers.csv").string()});
    if (fs::file_size(WorkDirectory() / "payers.csv") < 10'000'000) {
        state.SkipWithError("the CSV file is too short");
    }
}
BENCHMARK(BM_PayersExportProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The yardstick: a general dBASE viewer printing every record, one line each.
void BM_DbviewListProcess(benchmark::State& state) {
    if (!pko::bench::ProgramExists("dbview")) {
        state.SkipWithError("dbview is not installed (the yardstick only)");
        return;
    }
    RunProcess(state, {"dbview", "-b", "-t", "-d,", pko::kPayerTableName});
}
BENCHMARK(BM_DbviewListProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// `pko --payers-export - > OUT` against `dbview -b -t TABLE > OUT` at several sizes of the
// table, run in pairs one after the other (see RunPaired); pin the program to one CPU
// (taskset -c N) for steady figures. OUT is a file (second argument 1; pko flushes what it
// writes to the disk, dbview does not) or /dev/null (0: the work alone). The time is pko's
// median; "ratio" is the median of pko / dbview.
void BM_PayersExportPairedWithDbview(benchmark::State& state) {
    if (!pko::bench::ProgramExists("dbview")) {
        state.SkipWithError("dbview is not installed (the yardstick only)");
        return;
    }
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const bool intoFiles = state.range(1) != 0;
    const fs::path directory = WorkDirectory() / ("payers-" + std::to_string(count));
    fs::create_directories(directory);
    fs::current_path(directory);
    if (!fs::exists(pko::kPayerTableName)) pko::bench::WriteLargePayerTable(count);
    const std::vector<std::string> pko = {PKO_BINARY, "--payers-export", "-"};
    const std::vector<std::string> dbview = {"dbview", "-b", "-t", pko::kPayerTableName};
    for (auto _ : state) {
        const pko::bench::PairedRuns runs =
            pko::bench::RunPaired(pko, intoFiles ? "payers.csv" : "", dbview,
                                  intoFiles ? "dbview.txt" : "", count > 10'000 ? 15 : 40);
        if (runs.failed) {
            state.SkipWithError("pko or dbview failed");
            break;
        }
        state.SetIterationTime(runs.firstMedian);
        state.counters["dbview_ms"] = runs.secondMedian * 1000;
        state.counters["ratio"] = runs.ratioMedian;
    }
    fs::current_path(WorkDirectory());
}
BENCHMARK(BM_PayersExportPairedWithDbview)
    ->ArgsProduct({{1'000, 10'000, pko::kMaxRecords}, {0, 1}})
    ->ArgNames({"payers", "into_file"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Resident memory that one open list adds, measured once before any other list was made.
void BM_OpenPayerListMemory(benchmark::State& state) {
    EnsureLargeTable();
    for (auto _ : state) {
        pko::DbfTable table;
        if (pko::PreparePayerTable(table)) {
            state.SkipWithError("the payer table cannot be opened");
            return;
        }
        const long long before = pko::bench::ResidentBytes(getpid());
        pko::PayerListDialog dialog(table, pko::SelectedPayerIndex());
        const long long after = pko::bench::ResidentBytes(getpid());
        state.counters["list_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["entries"] = dialog.Names().rowCount();
    }
}
BENCHMARK(BM_OpenPayerListMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenPayerList(benchmark::State& state) {
    EnsureLargeTable();
    for (auto _ : state) {
        pko::DbfTable table;
        if (pko::PreparePayerTable(table)) {
            state.SkipWithError("the payer table cannot be opened");
            return;
        }
        pko::PayerListDialog dialog(table, pko::SelectedPayerIndex());
        benchmark::DoNotOptimize(dialog.Names().rowCount());
    }
}
BENCHMARK(BM_OpenPayerList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
