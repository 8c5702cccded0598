#include "printing/print_job_status.h"

#include <QPaintEngine>
#include <QPrinter>

#include <dlfcn.h>

// Only the declarations: the library itself is loaded when a job is checked, so that a start
// of the program does not pay for the print system's libraries.
#include <cups/cups.h>

#include "io/library_function.h"

namespace pko {
namespace {

constexpr char kCupsLibrary[] = "libcups.so.2";

// The few functions of the print system's library that a check of a job needs.
struct CupsFunctions {
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&ippErrorString) errorString = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    QString loadFailure;  // set when the library or one of its functions is missing
};

CupsFunctions LoadCups() {
    CupsFunctions cups;
    // The print engine that submitted the job has loaded the library already; this finds
    // that same copy, whose status of the latest call is the one to read.
    void* library = dlopen(kCupsLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr ||
        !(ResolveFunction(library, "cupsLastError", cups.lastError) &&
          ResolveFunction(library, "cupsLastErrorString", cups.lastErrorString) &&
          ResolveFunction(library, "ippErrorString", cups.errorString) &&
          ResolveFunction(library, "cupsGetNamedDest", cups.getNamedDest) &&
          ResolveFunction(library, "cupsFreeDests", cups.freeDests))) {
        cups.loadFailure = QStringLiteral(
                               "не удалось проверить, принял ли задание сервер печати: "
                               "библиотека «%1» недоступна (%2)")
                               .arg(QLatin1String(kCupsLibrary), QString::fromLocal8Bit(dlerror()));
    }
    return cups;
}

const CupsFunctions& Cups() {
    static const CupsFunctions cups = LoadCups();
    return cups;
}

QString LastErrorText(const CupsFunctions& cups) {
    const char* message = cups.lastErrorString();
    return QString::fromUtf8(
        message != nullptr && *message != '\0' ? message : cups.errorString(cups.lastError()));
}

// Looks the queue up as the print system did before taking the job; false leaves the
// look-up's own reason as the last error.
bool FindQueue(const CupsFunctions& cups, const QPrinter& printer) {
    // Qt names an instance of a queue "queue/instance"; the queue is what must exist.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (dest == nullptr) return false;
    cups.freeDests(1, dest);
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
    const CupsFunctions& cups = Cups();
    if (!cups.loadFailure.isEmpty()) return cups.loadFailure;
    // Every status below the redirections is a kind of success.
    if (cups.lastError() < IPP_STATUS_REDIRECTION_OTHER_SITE) return std::nullopt;
    const QString reason = LastErrorText(cups);
    // When its look-up of the queue fails, libcups replaces the look-up's reason (no such
    // queue, no scheduler) with a missing file's; asking again brings the reason back.
    if (cups.lastError() == IPP_STATUS_ERROR_INTERNAL && !FindQueue(cups, printer)) {
        return LastErrorText(cups);
    }
    return reason;
}

}  // namespace pko
