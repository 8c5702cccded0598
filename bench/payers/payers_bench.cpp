// The payer table at its largest (65,535 payers, about 40 MB): `pko --payers-export` as a
// whole process against dbview listing the same table, and opening the payer list (backup
// copy, rewrite, list filled) in-process, with the memory the open list takes, and deleting
// the first payer beside the disk's floor for it.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "dbf/table_info.h"
#include "large_payer_table.h"
#include "paired_report.h"
#include "payers/payer_choice.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_name_model.h"
#include "payers/payer_operations.h"
#include "payers/payer_table.h"
#include "payers/text_block.h"
#include "work_directory.h"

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

// pko's export against `dbview -b -t TABLE > OUT` at several sizes of the table, run in
// pairs one after the other (see RunPaired); pin the program to one CPU (taskset -c N) for
// steady figures. Second argument 1: into a file, as each is used, `pko --payers-export
// FILE` (written beside and swapped in whole, not waited for on the disk) against dbview's
// output redirected into a file. 0: the work alone, both into /dev/null (pko through "-").
// The time is pko's median; "ratio" is the median of pko / dbview.
//
// A redirection into a file that exists empties it, and ext4 then writes the whole new
// contents out when the file is closed; pko's own replace does not make it do that, so pko
// is not run with a redirection into a file.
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
    const std::vector<std::string> pko = {PKO_BINARY, "--payers-export",
                                          intoFiles ? "payers.csv" : "-"};
    const std::vector<std::string> dbview = {"dbview", "-b", "-t", pko::kPayerTableName};
    for (auto _ : state) {
        const pko::bench::PairedRuns runs = pko::bench::RunPaired(
            pko, "", dbview, intoFiles ? "dbview.txt" : "", count > 10'000 ? 15 : 40);
        if (!pko::bench::ReportPaired(state, runs, "pko or dbview failed", "dbview_ms", "ratio")) {
            break;
        }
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
        std::optional<pko::TextBlock> names;
        const long long before = pko::bench::ResidentBytes(getpid());
        if (pko::PreparePayerTable(table, &names)) {
            state.SkipWithError("the payer table cannot be opened");
            return;
        }
        pko::PayerListDialog dialog(table, pko::SelectedPayerIndex(), nullptr, std::move(names));
        const long long after = pko::bench::ResidentBytes(getpid());
        state.counters["list_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["entries"] = dialog.Names().rowCount();
    }
}
BENCHMARK(BM_OpenPayerListMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// As the menu command opens it: the names gathered on the way of the backup copy.
void BM_OpenPayerList(benchmark::State& state) {
    EnsureLargeTable();
    for (auto _ : state) {
        pko::DbfTable table;
        std::optional<pko::TextBlock> names;
        if (pko::PreparePayerTable(table, &names)) {
            state.SkipWithError("the payer table cannot be opened");
            return;
        }
        pko::PayerListDialog dialog(table, pko::SelectedPayerIndex(), nullptr, std::move(names));
        benchmark::DoNotOptimize(dialog.Names().rowCount());
    }
}
BENCHMARK(BM_OpenPayerList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Puts the whole table back and waits until it is on the disk, as a table in use for a while
// is: a table rewritten just now would still be on its way there (ext4 writes a file emptied
// and filled again out at once), and the deletion's flush would wait for it too.
void RestoreTable(const fs::path& whole) {
    fs::copy_file(whole, pko::kPayerTableName, fs::copy_options::overwrite_existing);
    const int fd = ::open(pko::kPayerTableName, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

// Deleting the first of 65,535 payers, all-or-nothing and on the disk when it returns; each
// run starts from the whole table again, put back outside the timing and opened as the list
// opens it (so its backup, just copied, is not on the disk yet).
void BM_DeleteFirstPayer(benchmark::State& state) {
    EnsureLargeTable();
    const fs::path whole = WorkDirectory() / "whole.dbf";
    if (!fs::exists(whole)) fs::copy_file(pko::kPayerTableName, whole);
    // Closed outside the timing too: closing the table is no part of the deletion.
    std::optional<pko::DbfTable> table;
    for (auto _ : state) {
        state.PauseTiming();
        table.reset();
        RestoreTable(whole);
        if (pko::PreparePayerTable(table.emplace())) {
            state.SkipWithError("the payer table cannot be opened");
            return;
        }
        state.ResumeTiming();
        if (pko::DeletePayer(*table, 0)) {
            state.SkipWithError("the first payer was not deleted");
            return;
        }
    }
    table.reset();
    fs::copy_file(whole, pko::kPayerTableName, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_DeleteFirstPayer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The disk's floor for that deletion: writing as many bytes to a new file and waiting until
// they are on the disk, as `dd conv=fdatasync` does.
double WriteAndFlush(const fs::path& name, std::uintmax_t size) {
    const std::vector<char> block(1024 * 1024, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool whole = fd >= 0;
    for (std::uintmax_t done = 0; whole && done < size; done += block.size()) {
        const auto part =
            static_cast<std::size_t>(std::min<std::uintmax_t>(block.size(), size - done));
        whole = ::write(fd, block.data(), part) == static_cast<ssize_t>(part);
    }
    whole = whole && ::fdatasync(fd) == 0;
    if (fd >= 0) ::close(fd);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fs::remove(name);
    return whole ? took.count() : -1.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The deletion and the disk's floor in turns, so that both meet the same load of a shared
// disk: the time is the deletion's median, "floor_ms" the floor's, "ratio" the median of
// deletion / floor.
void BM_DeleteFirstPayerPairedWithDiskFloor(benchmark::State& state) {
    EnsureLargeTable();
    const fs::path whole = WorkDirectory() / "whole.dbf";
    if (!fs::exists(whole)) fs::copy_file(pko::kPayerTableName, whole);
    const std::uintmax_t size = fs::file_size(whole);
    for (auto _ : state) {
        std::vector<double> deletions;
        std::vector<double> floors;
        std::vector<double> ratios;
        for (int run = 0; run < 25; ++run) {
            RestoreTable(whole);
            pko::DbfTable table;
            if (pko::PreparePayerTable(table)) {
                state.SkipWithError("the payer table cannot be opened");
                return;
            }
            // The floor first: what the deletion leaves to a thread of its own (see
            // DeleteRecords) does not fall into it.
            const double floor = WriteAndFlush(WorkDirectory() / "floor.bin", size);
            if (floor <= 0) {
                state.SkipWithError("the floor file cannot be written");
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            if (pko::DeletePayer(table, 0)) {
                state.SkipWithError("the first payer was not deleted");
                return;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            deletions.push_back(took.count());
            floors.push_back(floor);
            ratios.push_back(took.count() / floor);
        }
        state.SetIterationTime(Median(deletions));
        state.counters["floor_ms"] = Median(floors) * 1000;
        state.counters["ratio"] = Median(ratios);
    }
    fs::copy_file(whole, pko::kPayerTableName, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_DeleteFirstPayerPairedWithDiskFloor)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
