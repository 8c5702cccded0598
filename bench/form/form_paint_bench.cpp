// A full screen paint of a filled order, as the window repaints it: rules, field boxes,
// field values and captions into a 1154 x 792 image. Goal: under 3 ms.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string_view>

#include "form/draw_captions.h"
#include "form/draw_field_boxes.h"
#include "form/draw_field_values.h"
#include "form/draw_rules.h"
#include "form/painter_canvas.h"
#include "text/code_pages.h"

namespace pko {
namespace {

// Every field filled to its capacity: the most text a paint can meet.
OrderRecord FullOrder() {
    OrderRecord record;
    const std::string letters = Utf8ToCp1251(
                                    "Оплата по счету № 5 от 01.12.2026 за товары и "
                                    "услуги согласно договору поставки")
                                    .text;
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) record.AssignField(i, letters);
    return record;
}

void BM_PaintFullForm(benchmark::State& state) {
    const OrderRecord record = FullOrder();
    QImage image(1154, 792, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        DrawRules(canvas, FormScale::Screen());
        DrawFieldBoxes(canvas, FormScale::Boxes(), FieldMap{});
        DrawScreenFieldValues(canvas, FormScale::Screen(), record, 1, Color{0, 0, 160});
        DrawCaptions(canvas, FormScale::Screen(), OrderLabels{}, 1);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintFullForm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pko
