#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <optional>

#include "app/start_order.h"
#include "app/window_part.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/blank_faces.h"
#include "form/form_export.h"
#include "io/file_layer.h"

namespace pko {
namespace {

using Export = std::optional<QString> (*)(const QString&, const OrderRecord&, const FormAppearance&,
                                          FileLayer&);

int Fail(const QString& message) {
    QTextStream(stderr) << "pko: " << message << Qt::endl;
    return 1;
}

// OUT [ORDER.zet]: the order the window would show, or the given order file, into OUT.
int RunExport(const WindowPartCall& call, Export write) {
    // The exports draw into files only: they need no display and no widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = call.argc;
    QGuiApplication application(argc, call.argv);
    // A stranger's face would draw a page unlike every other machine's.
    if (LoadBlankFaces().family.isEmpty()) return Fail(MissingBlankFacesMessage());
    const StartOrder start = LoadStartOrder(Operand(call, 1));
    if (!start.error.isEmpty()) return Fail(start.error);
    const FormAppearance appearance = ToFormAppearance(LoadAppearance(AppearanceFile()));
    const QString file = QFile::decodeName((*call.operands)[0].c_str());
    if (const auto failure = write(file, start.record, appearance, PosixFiles()))
        return Fail(*failure);
    return 0;
}

}  // namespace
}  // namespace pko

extern "C" __attribute__((visibility("default"))) int pko_run_window_part(
    const pko::WindowPartCall& call) {
    // Names the configuration folder the appearance settings live in.
    QCoreApplication::setApplicationName(QStringLiteral("pko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PKO_VERSION));
    return pko::RunExport(
        call, call.part == pko::WindowPart::kExportPng ? pko::ExportPng : pko::ExportPdf);
}
