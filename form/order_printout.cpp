/*
 * Draws one order's page by layering the rules, the field values and the captions on a canvas
 * scaled to the device's resolution; printing whole copies goes through OrdersPrintout, which
 * comes back to DrawPage for each order.
 */
#include "form/order_printout.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "form/draw_captions.h"
#include "form/draw_field_values.h"
#include "form/draw_rules.h"
#include "form/orders_printout.h"
#include "form/painter_canvas.h"

namespace pko {
namespace {

// Clamped before narrowing, because a bare cast would wrap: 70000 would turn into 4464, while here
// it becomes 65535.
std::uint16_t ToMetric(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

OrderPrintout::OrderPrintout(const OrderRecord& record, const FormAppearance& appearance)
    : record_(record), appearance_(appearance) {}

bool OrderPrintout::PrintPages(QPagedPaintDevice& device, int copies) const {
    // The span views record_ in place, so nothing is copied.
    return OrdersPrintout(std::span(&record_, 1), appearance_, PageLayout::kOnePerSheet)
        .PrintPages(device, copies);
}

void OrderPrintout::DrawPage(QPainter& painter, QPaintDevice& device) const {
    PainterCanvas canvas(painter);
    Draw(canvas, FormScale::Printer(Measure(device)));
}

void OrderPrintout::Draw(Canvas& canvas, const FormScale& scale) const {
    DrawRules(canvas, scale);
    DrawPrinterFieldValues(canvas, scale, record_, appearance_.textColor);
    DrawCaptions(canvas, scale, OrderLabels{}, appearance_.blankWeight);
}

PrinterMetrics OrderPrintout::Measure(QPaintDevice& device) {
    return {ToMetric(device.logicalDpiX()), ToMetric(device.logicalDpiY())};
}

}  // namespace pko
