#include "app/window_part.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <filesystem>
#include <optional>

#include "app/order_application.h"
#include "app/start_order.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/form_export.h"
#include "io/file_layer.h"

namespace pko {
namespace {

using Export = std::optional<QString> (*)(const QString&, const OrderRecord&, const FormAppearance&,
                                          FileLayer&);

void ReportError(const QString& message) { QTextStream(stderr) << "pko: " << message << Qt::endl; }

std::optional<std::filesystem::path> OrderFileOperand(const std::vector<std::string>& operands,
                                                      std::size_t index) {
    if (operands.size() <= index) return std::nullopt;
    return operands[index];
}

int RunWindow(const WindowPartCall& call) {
    int argc = call.argc;
    OrderApplication application(argc, call.argv);
    const StartOrder start = LoadStartOrder(OrderFileOperand(*call.operands, 0));
    if (!start.error.isEmpty()) {
        ReportError(start.error);
        return 1;
    }
    return application.Run(start.record);
}

// OUT [ORDER.zet]: the order the window would show, or the given order file, into OUT.
int RunExport(const WindowPartCall& call, Export write) {
    // The exports draw into files only, so they need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = call.argc;
    QApplication application(argc, call.argv);
    const std::vector<std::string>& operands = *call.operands;
    const StartOrder start = LoadStartOrder(OrderFileOperand(operands, 1));
    if (!start.error.isEmpty()) {
        ReportError(start.error);
        return 1;
    }
    const FormAppearance appearance = ToFormAppearance(LoadAppearance(AppearanceFile()));
    if (const auto failure =
            write(QFile::decodeName(operands[0].c_str()), start.record, appearance, PosixFiles())) {
        ReportError(*failure);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace pko

extern "C" __attribute__((visibility("default"))) int pko_run_window_part(
    const pko::WindowPartCall& call) {
    // Names the configuration folder the appearance settings live in.
    QApplication::setApplicationName(QStringLiteral("pko"));
    QApplication::setApplicationVersion(QStringLiteral(PKO_VERSION));
    switch (call.part) {
        case pko::WindowPart::kExportPdf:
            return pko::RunExport(call, pko::ExportPdf);
        case pko::WindowPart::kExportPng:
            return pko::RunExport(call, pko::ExportPng);
        case pko::WindowPart::kWindow:
            break;
    }
    return pko::RunWindow(call);
}
