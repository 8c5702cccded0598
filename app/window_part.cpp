#include "app/window_part.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include "app/order_application.h"
#include "app/start_order.h"

extern "C" __attribute__((visibility("default"))) int pko_run_window_part(
    const pko::WindowPartCall& call) {
    // Names the configuration folder the appearance settings live in.
    QCoreApplication::setApplicationName(QStringLiteral("pko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PKO_VERSION));
    int argc = call.argc;
    pko::OrderApplication application(argc, call.argv);
    // The compositor finds the window's entry, icon and name by it (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(PKO_APP_ID));
    const pko::StartOrder start = pko::LoadStartOrder(pko::Operand(call, 0));
    if (!start.error.isEmpty()) {
        QTextStream(stderr) << "pko: " << start.error << Qt::endl;
        return 1;
    }
    return application.Run(start.record);
}
