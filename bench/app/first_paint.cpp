#include "first_paint.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace pko::bench {
namespace {

// Sees the paint event before the widget handles it, so it ends the loop from a zero timer:
// that fires once the paint has been drawn and the event loop runs again.
class PaintWatcher final : public QObject {
  public:
    explicit PaintWatcher(QEventLoop& loop) : loop_(loop) {}
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QEventLoop& loop_;
};

}  // namespace

bool WaitForFirstPaint(QWidget& widget, int boundMs) {
    QEventLoop loop;
    PaintWatcher watcher(loop);
    widget.installEventFilter(&watcher);
    QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
    loop.exec();
    widget.removeEventFilter(&watcher);
    return watcher.painted;
}

}  // namespace pko::bench
