#pragma once

#include <QString>

#include <optional>
#include <span>

#include "form/form_appearance.h"
#include "form/page_layout.h"
#include "order/order_record.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace pko {

// Several orders as one document, in the order given, each drawn by OrderPrintout's page
// drawing. Two per sheet, the lower order's drawing is the upper one's moved down by half the
// sheet, and a thin dashed cut mark runs across the sheet's middle; a last order alone leaves
// the lower half empty. Holds a view: the records must outlive the printout.
class OrdersPrintout {
  public:
    OrdersPrintout(std::span<const OrderRecord> records, const FormAppearance& appearance,
                   PageLayout layout);

    // The sheets of one copy.
    int PageCount() const;

    // Prints on `printer` as it is set up (printer, output file, copies) under the job name
    // `jobName`, as OrderPrintout::Print prints one order; two per sheet the job is A4
    // portrait, and the printer's own paper comes back afterwards. The copies are whole sets.
    std::optional<QString> Print(QPrinter& printer, const QString& jobName) const;

    // Draws `copies` sets of the sheets on a device that is not yet being painted. Returns
    // false, having drawn nothing, when the device cannot be painted on.
    bool PrintPages(QPagedPaintDevice& device, int copies) const;

    // How far down the lower order of a sheet is drawn, in device units of `device`: half the
    // paper's height, so that it stands in its half as the upper one does in the sheet.
    static int LowerHalfOffset(const QPagedPaintDevice& device);

  private:
    void DrawSheet(QPainter& painter, QPagedPaintDevice& device, std::size_t first) const;

    std::span<const OrderRecord> records_;
    FormAppearance appearance_;
    PageLayout layout_;
};

// The name of a job or a document of several orders: "Приходные кассовые ордера 24.12.2026,
// 12 шт." with the orders' date, or the first and the last date when they differ; one order
// keeps OrderPrintout's name.
QString OrdersJobName(std::span<const OrderRecord> records);

}  // namespace pko
