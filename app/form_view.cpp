#include "app/form_view.h"

#include <QPainter>
#include <QScrollBar>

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
}

QPoint FormView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void FormView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.translate(-ScrollPosition());
    PainterCanvas canvas(painter);
    PaintScreenForm(canvas, record_, appearance_);
}

void FormView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void FormView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

}  // namespace pko
