#include "app/form_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

#include "app/mistake_tint.h"
#include "form/culling_canvas.h"
#include "form/form_export.h"
#include "form/painter_canvas.h"

namespace pko {

FormView::FormView(const OrderRecord& record, const FormAppearance& appearance, QWidget* parent)
    : QAbstractScrollArea(parent), record_(record), appearance_(appearance) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(kHorizontalKeyStep);
    verticalScrollBar()->setSingleStep(kVerticalKeyStep);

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
    // The scroll bars keep their values inside the range.
    horizontalScrollBar()->setValue(area.left - kFormAreaMargin);
    verticalScrollBar()->setValue(area.top - kFormAreaMargin);
}

QSize FormView::sizeHint() const {
    const int frame = 2 * frameWidth();
    return {kScreenFormWidth + frame, kScreenFormHeight + frame};
}

void FormView::keyPressEvent(QKeyEvent* event) {
    // A key the focused editor leaves unused (a one-line editor has no use for up and down)
    // comes up to the view as well; it is still the editor's, so the view stays put.
    const QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused != this && isAncestorOf(focused)) {
        event->ignore();
        return;
    }
    // The arrows scroll by the single steps, the page keys by the viewport's size.
    QAbstractScrollArea::keyPressEvent(event);
}

void FormView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.translate(-ScrollPosition());
    PainterCanvas canvas(painter);
    // A keystroke repaints a few places: only what can reach them is drawn.
    const QRect area = event->rect().translated(ScrollPosition());
    CullingCanvas culled(canvas, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    PaintScreenForm(culled, record_, appearance_);
    // Under the value, so it stays readable.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const MistakeMark& mark : marks_) painter.fillRect(mark.formRect, kMistakeTint);
}

void FormView::SetMistakeMarks(std::vector<MistakeMark> marks) {
    // Asked at every keystroke: the same marks need no repaint.
    if (marks == marks_) return;
    const auto update = [this](const std::vector<MistakeMark>& shown) {
        for (const MistakeMark& mark : shown) {
            viewport()->update(mark.formRect.translated(-ScrollPosition()));
        }
    };
    update(marks_);
    marks_ = std::move(marks);
    update(marks_);
}

bool FormView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPoint formPoint = help->pos() + ScrollPosition();
        for (const MistakeMark& mark : marks_) {
            if (mark.formRect.contains(formPoint)) {
                QToolTip::showText(help->globalPos(), mark.mistake, viewport());
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void FormView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void FormView::UpdateScrollRanges() {
    // Which bars show is decided from the room without any bar, so that showing or hiding a
    // bar never undoes the decision that led to it.
    const QSize room = maximumViewportSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    bool down = kScreenFormHeight > room.height();
    const bool across = kScreenFormWidth > room.width() - (down ? barWidth : 0);
    down = down || (across && kScreenFormHeight > room.height() - barHeight);

    const QSize shown = room - QSize(down ? barWidth : 0, across ? barHeight : 0);
    horizontalScrollBar()->setRange(0, std::max(0, kScreenFormWidth - shown.width()));
    verticalScrollBar()->setRange(0, std::max(0, kScreenFormHeight - shown.height()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setPageStep(shown.height());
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
