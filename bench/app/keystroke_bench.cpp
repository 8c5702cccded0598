// One keystroke in the open field editor, from the key event to the end of the repaint of the
// places it changed, in the amount cell (the amount in words on both parts) and in the
// payer's name (the receipt's payer lines). Offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/field_edit.h"
#include "app/form_view.h"
#include "app/order_window.h"
#include "first_paint.h"
#include "sample_order.h"
#include "work_directory.h"

namespace {

constexpr int kPaintBoundMs = 10000;

// Sees every paint of a widget.
class PaintCounter final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void Click(QWidget& viewport, QPoint point) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, viewport.mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&viewport, &event);
    }
}

void Key(QWidget& control, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&control, &release);
}

// Types into the editor of the place at form point `point` of a window with the sample order,
// each keystroke timed until the viewport has repainted; adds `typed` and takes it back in
// turn, so the text keeps its length.
void TimeKeystrokes(benchmark::State& state, QPoint point, const QString& typed) {
    pko::bench::WorkDirectory();  // the window writes "zet_p.dat" when it closes
    pko::OrderWindow window(pko::test::SampleOrder(), pko::AppearanceSettings{});
    // Not maximised to the small offscreen screen: every place it repaints is in view.
    window.showNormal();
    window.resize(1300, 950);
    QWidget& viewport = *window.View().viewport();
    if (!pko::bench::WaitForFirstPaint(viewport, kPaintBoundMs)) {
        state.SkipWithError("the window was not painted");
        return;
    }
    Click(viewport, point - window.View().ScrollPosition());
    if (!window.Editor()) {
        state.SkipWithError("no editor opened");
        return;
    }
    QWidget& control = *window.Editor()->Control();
    QApplication::processEvents();

    PaintCounter counter;
    viewport.installEventFilter(&counter);
    std::vector<double> times;
    bool add = true;
    for (auto _ : state) {
        const int paintsBefore = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        if (add) {
            Key(control, Qt::Key_unknown, typed);
        } else {
            Key(control, Qt::Key_Backspace, {});
        }
        while (counter.paints == paintsBefore) QApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        add = !add;
    }
    viewport.removeEventFilter(&counter);
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
}

void BM_KeystrokeInTheAmount(benchmark::State& state) {
    TimeKeystrokes(state, QPoint(500, 400), QStringLiteral("7"));
}
BENCHMARK(BM_KeystrokeInTheAmount)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_KeystrokeInThePayerName(benchmark::State& state) {
    TimeKeystrokes(state, QPoint(400, 450), QStringLiteral("ж"));
}
BENCHMARK(BM_KeystrokeInThePayerName)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
