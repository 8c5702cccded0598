// The journal of orders over a folder of 10,000 order files: reading, sorting and the totals,
// as "Журнал ордеров" and `pko --journal` do before they show or write anything, the CSV, and
// the dialog filled and shown.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/journal_dialog.h"
#include "files/order_journal.h"
#include "order/order_files.h"
#include "scratch_directory.h"

namespace pko {
namespace {

constexpr int kOrders = 10000;

// The first call writes the files and later calls reuse them. The scratch directory is a static
// too, so it outlives the call and is removed at exit.
const std::filesystem::path& OrderFolder() {
    static const test::ScratchDirectory scratch("pko-journal-bench");
    static const std::filesystem::path folder = [] {
        const std::filesystem::path& made = scratch.Path();
        for (int n = 1; n <= kOrders; ++n) {
            OrderRecord order;
            order.docNumber = std::to_string(n);
            // The day runs from 1 to 9, so one leading zero is enough: order 10 gives 1 + 1, the
            // date 02.03.2026. Payers likewise repeat, over 97 names.
            order.docDate = "0" + std::to_string(1 + n % 9) + ".03.2026";
            order.payerName = "Payer " + std::to_string(n % 97);
            order.amountText = std::to_string(n) + ",50";
            order.basisLine1 = "Basis";
            // A true result is a failure. Stopping here keeps the folder at exactly kOrders files,
            // the number the item rate is reckoned with.
            if (WriteOrderFile(made / (std::to_string(n) + ".zet"), order)) std::abort();
        }
        return made;
    }();
    return folder;
}

void BM_ReadOrderJournal(benchmark::State& state) {
    // Fetched before the loop so that writing the files is not timed.
    const std::filesystem::path& folder = OrderFolder();
    for (auto _ : state) {
        std::string problem;
        const auto entries = ReadOrderJournal(folder, problem);
        // Keeps the compiler from dropping totals that nothing else uses.
        benchmark::DoNotOptimize(JournalTotal(entries));
        benchmark::DoNotOptimize(JournalDayTotals(entries));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_ReadOrderJournal)->Unit(benchmark::kMillisecond);

void BM_JournalCsv(benchmark::State& state) {
    std::string problem;
    // Read once, outside the loop: only the conversion to CSV is measured.
    const auto entries = ReadOrderJournal(OrderFolder(), problem);
    for (auto _ : state) benchmark::DoNotOptimize(JournalCsv(entries));
}
BENCHMARK(BM_JournalCsv)->Unit(benchmark::kMillisecond);

void BM_JournalDialogShown(benchmark::State& state) {
    std::string problem;
    const auto entries = ReadOrderJournal(OrderFolder(), problem);
    for (auto _ : state) {
        JournalDialog dialog(entries);
        dialog.show();
        // No event loop runs here, so the events that show() leaves pending are handled by this
        // call. The dialog's destruction at the end of the pass is timed as well.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_JournalDialogShown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pko
