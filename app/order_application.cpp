#include "app/order_application.h"

#include <QMessageBox>
#include <QScreen>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <chrono>

#include "app/order_window.h"
#include "app/qt_translations.h"
#include "app/termination_signals.h"
#include "app/window_geometry.h"
#include "files/appearance_file.h"
#include "form/blank_faces.h"
#include "io/directory_lock.h"
#include "io/safe_replace.h"
#include "order/order_files.h"

namespace pko {
namespace {

// Ends every modal dialog, innermost first, so their loops return before the window closes.
void RejectModalDialogs() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) break;
    }
}

// Says at start that another window works in this folder: both keep "zet_p.dat", and the one
// that closes last writes it.
void WarnOfSecondWindow(QWidget& window) {
    auto* box = new QMessageBox(
        QMessageBox::Information, window.windowTitle(),
        QStringLiteral("Ордер уже открыт в другом окне: изменения этого окна сохранятся, "
                       "только если закрыть его последним."),
        QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The blank is drawn with a stranger's face until the user installs the blank's own.
void WarnOfMissingFaces(QWidget& window) {
    auto* box = new QMessageBox(QMessageBox::Warning, window.windowTitle(),
                                MissingBlankFacesMessage(), QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace

void PlaceBesideFirstWindow(QWidget& window) {
    constexpr int kOffset = 40;
    const QRect room = window.screen()->availableGeometry();
    QPoint at = window.pos() + QPoint(kOffset, kOffset);
    // Back to the other side where the offset would push it off the screen.
    if (at.x() + window.width() > room.right() + 1)
        at.rx() = std::max(room.left(), window.x() - kOffset);
    if (at.y() + window.height() > room.bottom() + 1)
        at.ry() = std::max(room.top(), window.y() - kOffset);
    window.move(at);
}

OrderApplication::OrderApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallQtTranslations(*this);
}

int OrderApplication::Run(const OrderRecord& startOrder) {
    // Beside "zet_p.dat": held while the window is open.
    DirectoryLock folderLock;
    Result lockError;
    const bool anotherWindow =
        folderLock.Take(DirectoryOf(kLastOrderFileName), std::chrono::milliseconds(0), lockError) ==
        DirectoryLock::Outcome::kBusy;
    OrderWindow window(startOrder, LoadAppearance(AppearanceFile()), WindowGeometryFile());
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::Received, &window, [&window] {
        // Before the dialogs end: a question about the order they close must not come back.
        window.NoteTerminationSignal();
        RejectModalDialogs();
        QMetaObject::invokeMethod(&window, &OrderWindow::CloseOnSignal, Qt::QueuedConnection);
    });
    if (anotherWindow) PlaceBesideFirstWindow(window);
    window.show();
    if (LoadBlankFaces().family.isEmpty()) WarnOfMissingFaces(window);
    if (anotherWindow) WarnOfSecondWindow(window);
    const int code = exec();
    // The raster engine's pooled threads end here, long before the process does: a thread
    // still on its way out when the leak checker stops the world at exit crashes the checker.
    QThreadPool::globalInstance()->waitForDone();
    return code != 0 ? code : window.ExitCode();
}

}  // namespace pko
