#include "form/print_job_status.h"

#include <QPaintEngine>
#include <QPrinter>

#include <cups/cups.h>

namespace pko {
namespace {

QString LastErrorText() {
    const char* message = cupsLastErrorString();
    return QString::fromUtf8(
        message != nullptr && *message != '\0' ? message : ippErrorString(cupsLastError()));
}

// Looks the queue up as the print system did before taking the job; false leaves the
// look-up's own reason as the last error.
bool FindQueue(const QPrinter& printer) {
    // Qt names an instance of a queue "queue/instance"; the queue is what must exist.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (dest == nullptr) return false;
    cupsFreeDests(1, dest);
    return true;
}

}  // namespace

bool PrintsToQueue(const QPrinter& printer) {
    // Qt's CUPS engine writes a PDF and submits it when the painter ends; a print preview
    // swaps in an engine of its own that submits nothing.
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
           !printer.printerName().isEmpty() && engine != nullptr &&
           engine->type() == QPaintEngine::Pdf;
}

std::optional<QString> SubmittedJobRefusal(const QPrinter& printer) {
    // Every status below the redirections is a kind of success.
    if (cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE) return std::nullopt;
    const QString reason = LastErrorText();
    // When its look-up of the queue fails, libcups replaces the look-up's reason (no such
    // queue, no scheduler) with a missing file's; asking again brings the reason back.
    if (cupsLastError() == IPP_STATUS_ERROR_INTERNAL && !FindQueue(printer)) {
        return LastErrorText();
    }
    return reason;
}

}  // namespace pko
