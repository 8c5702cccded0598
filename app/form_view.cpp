#include "app/form_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <optional>

#include "form/culling_canvas.h"
#include "form/form_export.h"
#include "form/painter_canvas.h"

namespace pko {

FormView::FormView(const OrderRecord& record, const FormAppearance& appearance, QWidget* parent)
    : QAbstractScrollArea(parent), record_(record), appearance_(appearance) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setRange(0, kHorizontalRange);
    verticalScrollBar()->setRange(0, kVerticalRange);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);

    // The form is drawn on white, as on paper and in the PNG export.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QPoint FormView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void FormView::ShowArea(const FormArea& area) {
    cursor_ = area.cursor;
    horizontalScrollBar()->setValue(area.position.horizontal);
    verticalScrollBar()->setValue(area.position.vertical);
}

namespace {

std::optional<ArrowKey> ArrowKeyOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return ArrowKey::kLeft;
        case Qt::Key_Right:
            return ArrowKey::kRight;
        case Qt::Key_Up:
            return ArrowKey::kUp;
        case Qt::Key_Down:
            return ArrowKey::kDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

void FormView::keyPressEvent(QKeyEvent* event) {
    const std::optional<ArrowKey> key = ArrowKeyOf(event->key());
    if (!key) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const QPoint scroll = ScrollPosition();
    ViewPosition position{scroll.x(), scroll.y()};
    ScrollByKey(*key, viewport()->width(), viewport()->height(), cursor_, position);
    horizontalScrollBar()->setValue(position.horizontal);
    verticalScrollBar()->setValue(position.vertical);
}

void FormView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.translate(-ScrollPosition());
    PainterCanvas canvas(painter);
    // A keystroke repaints a few places: only what can reach them is drawn.
    const QRect area = event->rect().translated(ScrollPosition());
    CullingCanvas culled(canvas, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    PaintScreenForm(culled, record_, appearance_);
}

void FormView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void FormView::scrollContentsBy(int dx, int dy) {
    viewport()->scroll(dx, dy);
    PlaceOverlay();
}

void FormView::KeepOverForm(QWidget& widget, const QRect& formRect) {
    overlay_ = &widget;
    overlayRect_ = formRect;
    PlaceOverlay();
}

void FormView::PlaceOverlay() {
    // Placed from the form rectangle every time, so no way of moving the view can leave it
    // behind.
    if (overlay_) overlay_->setGeometry(overlayRect_.translated(-ScrollPosition()));
}

void FormView::ScrollIntoView(const QRect& formRect) {
    // A little of the form around the rectangle shows where it stands.
    static constexpr int kMargin = 10;
    const auto scrollAxis = [](QScrollBar& bar, int start, int length, int shown) {
        const int margin = std::clamp((shown - length) / 2, 0, kMargin);
        start -= margin;
        length += 2 * margin;
        if (start < bar.value()) {
            bar.setValue(start);
        } else if (start + length > bar.value() + shown) {
            bar.setValue(std::min(start, start + length - shown));
        }
    };
    scrollAxis(*horizontalScrollBar(), formRect.left(), formRect.width(), viewport()->width());
    scrollAxis(*verticalScrollBar(), formRect.top(), formRect.height(), viewport()->height());
}

void FormView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit LeftButtonPressed(event->position().toPoint() + ScrollPosition());
    }
}

// The second press of a double click chooses a field like any other press.
void FormView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void FormView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit LeftButtonReleased();
}

}  // namespace pko
