#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/order_window.h"
#include "form/draw_rules.h"
#include "recording_canvas.h"

namespace pko {
namespace {

// A rule of the page in device units: a band from (x1, y1) to (x2, y2), one of the two
// equal.
struct Rule {
    QPointF from;
    QPointF to;
};

// The rules as the page draws them on `printer`: every line, and the four sides of every
// frame.
std::vector<Rule> RulesOn(QPrinter& printer) {
    test::RecordingCanvas canvas;
    DrawRules(canvas, FormScale::Printer(OrderPrintout::Measure(printer)));
    std::vector<Rule> rules;
    for (const auto& line : canvas.OpsOf<test::RecordedLine>()) {
        rules.push_back({QPointF(line.fromX, line.fromY), QPointF(line.toX, line.toY)});
    }
    for (const auto& frame : canvas.OpsOf<test::RecordedRectangle>()) {
        const QPointF topLeft(frame.left, frame.top);
        const QPointF topRight(frame.right - 1, frame.top);
        const QPointF bottomLeft(frame.left, frame.bottom - 1);
        const QPointF bottomRight(frame.right - 1, frame.bottom - 1);
        rules.insert(rules.end(), {{topLeft, topRight},
                                   {bottomLeft, bottomRight},
                                   {topLeft, bottomLeft},
                                   {topRight, bottomRight}});
    }
    return rules;
}

bool IsInk(const QImage& image, int x, int y) {
    return image.valid(x, y) && qGray(image.pixel(x, y)) < 160;
}

// The share of `rule`'s length, mapped into the shown page by `toView`, that has ink on it
// or on a pixel beside it.
double InkedShare(const QImage& shown, const QTransform& toView, const Rule& rule) {
    const QPointF from = toView.map(rule.from);
    const QPointF to = toView.map(rule.to);
    const bool across = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    // Leave the ends out, where the rules cross each other.
    const int first =
        static_cast<int>(across ? std::min(from.x(), to.x()) : std::min(from.y(), to.y())) + 2;
    const int last =
        static_cast<int>(across ? std::max(from.x(), to.x()) : std::max(from.y(), to.y())) - 2;
    const int at = static_cast<int>(std::lround(across ? from.y() : from.x()));
    int inked = 0;
    for (int along = first; along <= last; ++along) {
        bool found = false;
        for (int beside = at - 1; beside <= at + 1 && !found; ++beside) {
            found = across ? IsInk(shown, along, beside) : IsInk(shown, beside, along);
        }
        inked += found ? 1 : 0;
    }
    return last < first ? 1.0 : static_cast<double>(inked) / (last - first + 1);
}

struct ShownPage {
    double zoom;
    QImage image;
    QTransform toView;  // device units of the page to pixels of the image
};

// Runs the window's preview command and grabs the page at each zoom before closing it.
std::vector<ShownPage> PreviewAtZooms(OrderWindow& window, const std::vector<double>& zooms) {
    std::vector<ShownPage> shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
        ASSERT_NE(view, nullptr);
        dialog->resize(1600, 1800);
        QPrinter& printer = window.Printer();
        const QPointF pageCorner =
            printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
        for (const double zoom : zooms) {
            preview->setZoomFactor(zoom);
            // The page's top, where the blank lies, at every zoom.
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
            QApplication::processEvents();
            const QList<QGraphicsItem*> pages = view->items();
            ASSERT_EQ(pages.size(), 1);
            const QTransform sceneToView = view->viewportTransform();
            QTransform toView = QTransform::fromTranslate(pageCorner.x(), pageCorner.y()) *
                                pages.front()->sceneTransform() * sceneToView;
            shown.push_back({zoom, view->viewport()->grab().toImage(), toView});
        }
        dialog->reject();
    });
    window.RunCommand(107);
    return shown;
}

TEST(PrintPreviewTest, ShowsEveryRuleAndFrameAtEveryZoom) {
    OrderRecord empty;
    empty.Clear();
    OrderWindow window(empty, AppearanceSettings{});
    window.show();
    const std::vector<Rule> rules = RulesOn(window.Printer());
    ASSERT_EQ(rules.size(), 41u + 6u * 4u);

    const std::vector<ShownPage> shown = PreviewAtZooms(window, {0.5, 0.78, 1.0, 1.25, 2.0});
    ASSERT_EQ(shown.size(), 5u);
    for (const ShownPage& page : shown) {
        SCOPED_TRACE(testing::Message() << "zoom " << page.zoom);
        for (std::size_t i = 0; i < rules.size(); ++i) {
            // Opaque captions break a few rules, never for half their length.
            EXPECT_GT(InkedShare(page.image, page.toView, rules[i]), 0.6) << "rule " << i;
        }
    }
}

TEST(PrintPreviewTest, OpensAtTheWindowsSizeWithTheWholePageInView) {
    OrderWindow window(OrderRecord{}, AppearanceSettings{});
    window.showNormal();
    window.resize(1100, 760);
    QSize dialogSize;
    QRect page;
    QRect shownArea;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        dialogSize = dialog->size();
        const QList<QGraphicsItem*> pages = view->items();
        ASSERT_EQ(pages.size(), 1);
        page = view->mapFromScene(pages.front()->sceneBoundingRect()).boundingRect();
        shownArea = view->viewport()->rect();
        dialog->reject();
    });
    window.RunCommand(107);
    EXPECT_EQ(dialogSize, window.size());
    EXPECT_TRUE(shownArea.contains(page)) << page.width() << "x" << page.height();
    // The page fills the view's height or width, not a corner of it.
    EXPECT_TRUE(page.height() > shownArea.height() * 8 / 10 ||
                page.width() > shownArea.width() * 8 / 10)
        << page.width() << "x" << page.height();
}

}  // namespace
}  // namespace pko
