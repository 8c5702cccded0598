#include "app/order_application.h"

#include <QWidget>

#include "app/order_window.h"
#include "app/termination_signals.h"
#include "app/window_geometry.h"
#include "files/appearance_file.h"

namespace pko {
namespace {

// Ends every modal dialog, innermost first, so their loops return before the window closes.
void RejectModalDialogs() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) break;
    }
}

}  // namespace

OrderApplication::OrderApplication(int& argc, char** argv) : QApplication(argc, argv) {}

int OrderApplication::Run(const OrderRecord& startOrder) {
    OrderWindow window(startOrder, LoadAppearance(AppearanceFile()), WindowGeometryFile());
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::Received, &window, [&window] {
        RejectModalDialogs();
        QMetaObject::invokeMethod(&window, &OrderWindow::CloseOnSignal, Qt::QueuedConnection);
    });
    window.show();
    return exec();
}

}  // namespace pko
