/*
 * Lays a run of orders out on sheets, one or two to a sheet, and repeats the whole run for each
 * copy. PrintPages walks the records in steps of a sheet's capacity, and DrawSheet draws each step
 * through temporary OrderPrintout objects, shifting the painter for the lower order. OrdersJobName
 * is independent of the drawing and builds a title from the records' dates.
 */
#include "form/orders_printout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include "form/order_printout.h"
#include "text/qt_text.h"
#include "words/calendar_date.h"

namespace pko {
namespace {

// The cut mark is as thin as the blank's thin rules: 1/300 inch.
constexpr double kCutMarkInches = 1.0 / 300;

}  // namespace

OrdersPrintout::OrdersPrintout(std::span<const OrderRecord> records,
                               const FormAppearance& appearance, PageLayout layout)
    : records_(records), appearance_(appearance), layout_(layout) {}

int OrdersPrintout::PageCount() const {
    const std::size_t perSheet = layout_ == PageLayout::kTwoPerA4 ? 2 : 1;
    // Rounds up so that a lone last order still gets a sheet: 5 orders at two per sheet give (5 +
    // 1) / 2 = 3, and no orders give 0.
    return static_cast<int>((records_.size() + perSheet - 1) / perSheet);
}

int OrdersPrintout::LowerHalfOffset(const QPagedPaintDevice& device) {
    return device.pageLayout().fullRectPixels(device.logicalDpiY()).height() / 2;
}

bool OrdersPrintout::PrintPages(QPagedPaintDevice& device, int copies) const {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const std::size_t perSheet = layout_ == PageLayout::kTwoPerA4 ? 2 : 1;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (std::size_t order = 0; order < records_.size(); order += perSheet) {
            // begin() has already opened the first page, so a break comes before each later sheet;
            // breaking after each one would end the job with an empty page.
            if (!first) device.newPage();
            first = false;
            DrawSheet(painter, device, order);
        }
    }
    return painter.end();
}

void OrdersPrintout::DrawSheet(QPainter& painter, QPagedPaintDevice& device,
                               std::size_t first) const {
    OrderPrintout(records_[first], appearance_).DrawPage(painter, device);
    if (layout_ != PageLayout::kTwoPerA4 || first + 1 >= records_.size()) return;

    // The painter's origin is the printable area's corner; the sheet's middle lies half the
    // paper down from the paper's top edge.
    const int offset = LowerHalfOffset(device);
    const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // For example, with an offset of 1754 and a printable area starting 50 units down the paper,
    // the mark is drawn at 1704.
    const int middle = offset - printable.top();
    painter.save();
    QPen cut(Qt::black, kCutMarkInches * device.logicalDpiY(), Qt::DashLine);
    painter.setPen(cut);
    painter.drawLine(QPointF(-printable.left(), middle),
                     QPointF(paper.width() - printable.left(), middle));
    painter.restore();

    painter.save();
    painter.translate(0, offset);
    OrderPrintout(records_[first + 1], appearance_).DrawPage(painter, device);
    painter.restore();
}

QString OrdersJobName(std::span<const OrderRecord> records) {
    if (records.size() == 1) return QString::fromUtf16(OrderPrintout::kTitle);
    QString first;
    QString last;
    for (const OrderRecord& record : records) {
        const auto date = ParseTypedDate(record.docDate.View());
        const QString shown = date ? QString::fromStdString(FormatDate(*date))
                                   : QStringFromCp1251(record.docDate.View()).trimmed();
        // An order without a date is passed over, so it can't become either end of the range.
        if (shown.isEmpty()) continue;
        if (first.isEmpty()) first = shown;
        last = shown;
    }
    // The ends follow the order of the records, not the calendar. If no record has a date, both
    // are empty and the title gets none.
    QString dates = first == last ? first : first + QStringLiteral(" - ") + last;
    if (!dates.isEmpty()) dates.prepend(QLatin1Char(' '));
    return QStringLiteral("Приходные кассовые ордера%1, %2 шт.").arg(dates).arg(records.size());
}

}  // namespace pko
