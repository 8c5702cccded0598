#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/start_order.h"
#include "app/window_part.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/blank_faces.h"
#include "form/form_export.h"
#include "io/file_layer.h"
#include "text/qt_text.h"
#include "words/typed_mistakes.h"

namespace pko {
namespace {

constexpr std::string_view kTwoPerPageOption = "--two-per-page";

// Qt's own notes (no XDG_RUNTIME_DIR under cron or ssh, ...) are held back and shown only
// after a failure: an export that worked prints nothing.
QStringList& HeldMessages() {
    static QStringList held;
    return held;
}

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        QTextStream(stderr) << message << Qt::endl;  // Qt aborts next
        return;
    }
    HeldMessages().append(message);
}

int Fail(const QString& message) {
    QTextStream errors(stderr);
    errors << "pko: " << message << Qt::endl;
    for (const QString& held : std::as_const(HeldMessages())) errors << held << Qt::endl;
    return 1;
}

// Each marked mistake of the orders on stderr, with the order's number when there are several.
void WarnOfMistakes(const std::vector<OrderRecord>& records) {
    for (const OrderRecord& record : records) {
        const QString order =
            records.size() > 1
                ? QStringLiteral("ордер № %1: ").arg(QStringFromCp1251(record.docNumber.View()))
                : QString();
        for (const std::string& mistake : OrderMistakes(record)) {
            QTextStream(stderr) << "pko: предупреждение: " << order
                                << QString::fromStdString(mistake) << Qt::endl;
        }
    }
}

// OUT [ORDER.zet]: the order the window would show, or the given order file, into OUT as the
// window's picture. OUT [--two-per-page] [ORDER.zet...]: those orders, in the order given,
// into one PDF.
int RunExport(const WindowPartCall& call) {
    // The exports draw into files only: they need no display and no widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(HoldMessage);
    // A PDF takes the faces' outlines alone; a PNG is the window's picture and so renders
    // with the system's settings.
    if (call.part == WindowPart::kExportPdf) UseOnlyTheBlanksFaces();
    int argc = call.argc;
    QGuiApplication application(argc, call.argv);
    // A stranger's face would draw a page unlike every other machine's.
    if (LoadBlankFaces().family.isEmpty()) return Fail(MissingBlankFacesMessage());
    const std::vector<std::string>& operands = *call.operands;
    PageLayout layout = PageLayout::kOnePerSheet;
    std::vector<OrderRecord> records;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        if (call.part == WindowPart::kExportPdf && operands[i] == kTwoPerPageOption &&
            layout == PageLayout::kOnePerSheet) {
            layout = PageLayout::kTwoPerA4;
            continue;
        }
        const StartOrder order = LoadStartOrder(std::filesystem::path(operands[i]));
        if (!order.error.isEmpty()) return Fail(order.error);
        records.push_back(order.record);
    }
    if (records.empty()) {
        const StartOrder start = LoadStartOrder(std::nullopt);
        if (!start.error.isEmpty()) return Fail(start.error);
        records.push_back(start.record);
    }
    // Batch callers choose what a mistake means: it is told, and the orders still printed.
    if (call.part == WindowPart::kExportPdf) WarnOfMistakes(records);
    const FormAppearance appearance = ToFormAppearance(LoadAppearance(AppearanceFile()));
    const QString file = QFile::decodeName(operands[0].c_str());
    const Result failure = call.part == WindowPart::kExportPng
                               ? ExportPng(file, records.front(), appearance, PosixFiles())
                               : ExportOrdersPdf(file, records, appearance, layout,
                                                 OrdersJobName(records), PosixFiles());
    if (failure) return Fail(ExportFailureMessage(*failure));
    return 0;
}

}  // namespace
}  // namespace pko

extern "C" __attribute__((visibility("default"))) int pko_run_window_part(
    const pko::WindowPartCall& call) {
    // Names the configuration folder the appearance settings live in.
    QCoreApplication::setApplicationName(QStringLiteral("pko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PKO_VERSION));
    return pko::RunExport(call);
}
