#pragma once

#include <QString>

#include <optional>

#include "form/canvas.h"
#include "form/form_appearance.h"
#include "form/form_scale.h"
#include "order/order_record.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace pko {

// The printed order: one page with the blank at the top-left of the printable area, drawn
// at the device's own resolution. The one place that draws a page, for printing, the print
// preview and the PDF export. Holds references: the record must outlive the printout.
class OrderPrintout {
  public:
    static constexpr int kPageCount = 1;
    // The print job's and the document's name.
    static constexpr const char16_t* kTitle = u"Приходный кассовый ордер";

    OrderPrintout(const OrderRecord& record, const FormAppearance& appearance);

    // Prints on `printer` as it is set up (printer, output file, copies): names the job,
    // then draws the page once per copy, or once when the printer makes the copies itself.
    // Returns nullopt once the job is done: written to the output file, or taken by the
    // print queue. Otherwise returns the reason, in words for the user: the printer could
    // not start a job (nothing drawn), or the print system refused it (its own message;
    // nothing is queued).
    std::optional<QString> Print(QPrinter& printer) const;

    // Draws `copies` pages on a device that is not yet being painted (a PDF writer, a
    // printer). Returns false, having drawn nothing, when the device cannot be painted on.
    bool PrintPages(QPagedPaintDevice& device, int copies) const;

    // Draws the page with `painter`, active on `device`, whose origin is the top-left of the
    // printable area.
    void DrawPage(QPainter& painter, QPaintDevice& device) const;

    // Draws the page through `canvas` at `scale`: the rules, the values, the captions.
    void Draw(Canvas& canvas, const FormScale& scale) const;

    // The resolution of `device`, which the page is scaled by.
    static PrinterMetrics Measure(QPaintDevice& device);

  private:
    const OrderRecord& record_;
    FormAppearance appearance_;
};

}  // namespace pko
