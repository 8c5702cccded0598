// The journal of orders over a folder of 10,000 order files: reading, sorting and the totals,
// as "Журнал ордеров" and `pko --journal` do before they show or write anything, the CSV, the
// dialog filled and shown, and the whole of it from the menu command to the table painted.
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "first_paint.h"
#include "journal/journal_dialog.h"
#include "journal/order_journal.h"
#include "order_folder.h"
#include "scratch_directory.h"

namespace pko {
namespace {

constexpr int kOrders = 10000;
constexpr int kPaintBoundMs = 10000;

// The folder of kOrders order files, made once and removed at exit.
struct OrderFiles {
    test::ScratchDirectory scratch{"pko-journal-bench"};
    OrderFiles() { bench::MakeOrderFolder(scratch.Path(), kOrders); }
};

const std::filesystem::path& OrderFolder() {
    static const OrderFiles files;
    return files.scratch.Path();
}

void BM_ReadOrderJournal(benchmark::State& state) {
    const std::filesystem::path& folder = OrderFolder();
    for (auto _ : state) {
        std::string problem;
        const auto journal = ReadOrderJournal(folder, problem);
        benchmark::DoNotOptimize(JournalTotal(journal));
        benchmark::DoNotOptimize(JournalDayTotals(journal));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_ReadOrderJournal)->Unit(benchmark::kMillisecond);

void BM_JournalCsv(benchmark::State& state) {
    std::string problem;
    const auto journal = ReadOrderJournal(OrderFolder(), problem);
    for (auto _ : state) benchmark::DoNotOptimize(JournalCsv(journal));
}
BENCHMARK(BM_JournalCsv)->Unit(benchmark::kMillisecond);

void BM_JournalDialogShown(benchmark::State& state) {
    std::string problem;
    const auto journal = ReadOrderJournal(OrderFolder(), problem);
    for (auto _ : state) {
        JournalDialog dialog(journal);
        dialog.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_JournalDialogShown)->Unit(benchmark::kMillisecond);

// What "Журнал ордеров" costs from the command to the table on the screen: the reading with
// its progress, the dialog, its first paint.
void BM_JournalCommandToTable(benchmark::State& state) {
    const std::filesystem::path& folder = OrderFolder();
    for (auto _ : state) {
        std::optional<OrderJournal> journal = ReadJournalShowingProgress(nullptr, folder);
        if (!journal) {
            state.SkipWithError("the journal could not be read");
            return;
        }
        JournalDialog dialog(std::move(*journal));
        dialog.show();
        if (!bench::WaitForFirstPaint(*dialog.Orders()->viewport(), kPaintBoundMs)) {
            state.SkipWithError("the table was not painted");
            return;
        }
    }
}
BENCHMARK(BM_JournalCommandToTable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pko
