#include "form/order_printout.h"
#include "form/orders_printout.h"

#include <QPrinter>

#include <algorithm>
#include <span>

#include "printing/print_job_status.h"

// Here rather than with the rest of the printout: only printing on a printer needs Qt's
// printing support, and the exports, which draw the same pages, link without it.

namespace pko {

std::optional<QString> OrderPrintout::Print(QPrinter& printer) const {
    return OrdersPrintout(std::span(&record_, 1), appearance_, PageLayout::kOnePerSheet)
        .Print(printer, QString::fromUtf16(kTitle));
}

std::optional<QString> OrdersPrintout::Print(QPrinter& printer, const QString& jobName) const {
    printer.setDocName(jobName);
    // Two per sheet is an A4 portrait job whatever paper the printer is set up for; that
    // paper is the printer's again for the next job.
    const QPageLayout ownLayout = printer.pageLayout();
    if (layout_ == PageLayout::kTwoPerA4) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    // Printers that cannot repeat a document themselves (PDF output among them) get the
    // pages once per copy from us.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool toQueue = PrintsToQueue(printer);
    const bool drawn = PrintPages(printer, copies);
    if (layout_ == PageLayout::kTwoPerA4) printer.setPageLayout(ownLayout);
    if (!drawn) return QStringLiteral("принтер не может начать задание печати");
    // The print engine hands the job over when the painter ends and drops the answer.
    return toQueue ? SubmittedJobRefusal(printer) : std::nullopt;
}

}  // namespace pko
