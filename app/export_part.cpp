#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>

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

// OUT [ORDER.zet]: the order the window would show, or the given order file, into OUT.
int RunExport(const WindowPartCall& call, Export write) {
    // The exports draw into files only: they need no display and no widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(HoldMessage);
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
