// The printed page alone: OrderPrintout drawing a filled-in order into a PDF, in memory and
// through the file export.
#include <QBuffer>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include "form/form_export.h"
#include "form/order_printout.h"
#include "sample_order.h"
#include "work_directory.h"

namespace {

void BM_OrderPageToPdfWriter(benchmark::State& state) {
    const pko::OrderRecord order = pko::test::SampleOrder();
    // Built once, outside the loop, so the timing covers opening the buffer, setting up the writer
    // and drawing, but not filling in the order.
    const pko::OrderPrintout printout(order, pko::FormAppearance{});
    for (auto _ : state) {
        // A new buffer and writer for each pass, so the document is written from empty instead of
        // growing from pass to pass.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!printout.PrintPages(writer, 1)) {
            state.SkipWithError("the PDF writer could not be painted on");
            return;
        }
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_OrderPageToPdfWriter)->Unit(benchmark::kMillisecond);

void BM_ExportPdfFile(benchmark::State& state) {
    const pko::OrderRecord order = pko::test::SampleOrder();
    // Resolved before the loop, which keeps the making of the directory out of the timing; each
    // pass writes to this same name.
    const QString file =
        QString::fromStdString((pko::bench::WorkDirectory() / "order.pdf").string());
    for (auto _ : state) {
        // The result tests true on failure, the reverse of PrintPages() above.
        if (pko::ExportPdf(file, order, pko::FormAppearance{})) {
            state.SkipWithError("ExportPdf failed");
            return;
        }
    }
}
BENCHMARK(BM_ExportPdfFile)->Unit(benchmark::kMillisecond);

}  // namespace
