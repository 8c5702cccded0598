/*
 * Runs a blocking call on a worker thread while a local event loop keeps the window painting, then
 * hands back the call's result. The worker ends the loop by a queued quit, and a single-shot timer
 * shows the waiting window only if the loop is still running by then.
 */
#include "app/server_wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <memory>
#include <thread>

namespace pko {
namespace {

// A quick answer shows nothing; a slow one is explained.
constexpr int kExplainAfterMs = 400;

}  // namespace

OfficeResult WaitForServer(QWidget* parent, const OfficeCall& call) {
    OfficeResult result;
    QEventLoop loop;
    std::thread worker([&result, &call, &loop] {
        result = call();
        // Queued: the loop ends in its own thread, and only once it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    std::unique_ptr<QProgressDialog> explained;
    QTimer explain;
    explain.setSingleShot(true);
    QObject::connect(&explain, &QTimer::timeout, &loop, [&explained, parent] {
        // Minimum and maximum are both 0, which gives a busy bar without a percentage.
        explained = std::make_unique<QProgressDialog>(QStringLiteral("Ждём ответа сервера..."),
                                                      QString(), 0, 0, parent);
        explained->setWindowTitle(QStringLiteral("Сервер"));
        explained->setCancelButton(nullptr);
        explained->show();
    });
    explain.start(kExplainAfterMs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    // The worker refers to locals of this function, so it must end before they do; after the join
    // its result can be read without a lock.
    worker.join();
    return result;
}

OfficeRunner ServerWaitOver(QWidget* parent) {
    return [parent](const OfficeCall& call) { return WaitForServer(parent, call); };
}

}  // namespace pko
