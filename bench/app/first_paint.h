#pragma once

#include <QObject>

class QWidget;

namespace pko::bench {

// Runs the event loop until `widget` has finished its first paint, or until boundMs passes.
// Returns true when the paint came first.
bool WaitForFirstPaint(QWidget& widget, int boundMs);

}  // namespace pko::bench
