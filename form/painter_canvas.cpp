/*
 * Carries out canvas calls on a QPainter while keeping the selected pen, brush and colours in
 * state_, applying them only when something is drawn. Horizontal and vertical lines and rectangle
 * outlines become filled bands through InkBand, with Lead deciding how a thick pen spreads around
 * its nominal position. Both public text calls meet in DrawText, which relies on SelectFont having
 * set the painter's font and the matching measuredFont_ together.
 */
#include "form/painter_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QColor>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#include "form/measured_font.h"
#include "text/qt_text.h"

namespace pko {
namespace {

QColor ToQColor(Color color) { return QColor(color.r, color.g, color.b); }

// A pen's thickness across vertical strokes (x) and horizontal ones (y), at least one unit.
int Across(const Pen& pen) { return std::max(1, pen.width); }
int Down(const Pen& pen) { return std::max(1, pen.height); }

// A wider pen spreads this many units before the outline (and the rest after it).
int Lead(int thickness) { return (thickness - 1) / 2; }

}  // namespace

// The painter's font at this moment is the one an empty LogFont selects later. The hairline choice
// is also made once, here, so the painter must already be active: an inactive one has no paint
// engine to recognise a picture by.
PainterCanvas::PainterCanvas(QPainter& painter)
    : painter_(painter),
      defaultFont_(painter.font()),
      hairlines_(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture) {}

void PainterCanvas::InkBand(const QRect& band, const QColor& color) {
    painter_.fillRect(band, color);
    if (!hairlines_) return;
    // A hairline is one full pixel at any scale.
    painter_.setPen(QPen(color, 0, Qt::SolidLine, Qt::FlatCap));
    const double left = band.x();
    const double top = band.y();
    // The longer side gives the line's direction, and a square band counts as horizontal. A band
    // 200 wide and 3 high at y 40 gets its hairline at y 41.5.
    if (band.width() >= band.height()) {
        const double middle = top + band.height() / 2.0;
        painter_.drawLine(QPointF(left, middle), QPointF(left + band.width(), middle));
    } else {
        const double middle = left + band.width() / 2.0;
        painter_.drawLine(QPointF(middle, top), QPointF(middle, top + band.height()));
    }
}

Pen PainterCanvas::SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }

Brush PainterCanvas::SelectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }

// An empty LogFont leaves measuredFont_ null, which tells DrawText to measure defaultFont_ itself.
// Otherwise the pointer refers to an entry MeasureFont keeps for the whole run, so the canvas
// doesn't own it.
LogFont PainterCanvas::SelectFont(const LogFont& font) {
    measuredFont_ = font == LogFont{} ? nullptr : &MeasureFont(font, *painter_.device());
    painter_.setFont(measuredFont_ ? measuredFont_->font : defaultFont_);
    return std::exchange(state_.font, font);
}

void PainterCanvas::SetTextColor(Color color) { state_.textColor = color; }

void PainterCanvas::SetBackgroundMode(BackgroundMode mode) { state_.backgroundMode = mode; }

void PainterCanvas::SetBackgroundColor(Color color) { state_.backgroundColor = color; }

void PainterCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Right and bottom are exclusive, so equal edges cover nothing and not even the outline is
    // drawn.
    if (right - left < 1 || bottom - top < 1) return;
    if (state_.brush.style == Brush::Style::kSolid) {
        painter_.fillRect(QRect(left, top, right - left, bottom - top),
                          ToQColor(state_.brush.color));
    }
    if (state_.pen.style == Pen::Style::kNull) return;
    // The outline runs through the first and last covered columns and rows.
    const int across = Across(state_.pen);
    const int down = Down(state_.pen);
    // With left 10, right 20 and a pen 3 wide, Lead is 1 and x is 9. The left band covers 9 to 11,
    // the right one 18 to 20, centred on the last covered column, 19. spanX is 12, so the
    // horizontal bands run from 9 to 20 and close the corners.
    const int x = left - Lead(across);
    const int y = top - Lead(down);
    const int spanX = right - 1 - left + across;
    const int spanY = bottom - 1 - top + down;
    const QColor color = ToQColor(state_.pen.color);
    InkBand(QRect(x, y, spanX, down), color);
    InkBand(QRect(x, y + bottom - 1 - top, spanX, down), color);
    InkBand(QRect(x, y, across, spanY), color);
    InkBand(QRect(x + right - 1 - left, y, across, spanY), color);
}

void PainterCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    state_.currentX = x;
    state_.currentY = y;
}

void PainterCanvas::LineTo(std::int32_t x, std::int32_t y) {
    // The current point moves before the pen is checked, so a null pen still advances it and the
    // next line starts where this one ended.
    const int fromX = std::exchange(state_.currentX, x);
    const int fromY = std::exchange(state_.currentY, y);
    if (state_.pen.style == Pen::Style::kNull) return;
    const QColor color = ToQColor(state_.pen.color);
    // Going from 5 to 20 covers 5 to 19; going back from 20 to 5 covers 6 to 20. Both are 15 units
    // long.
    if (fromY == y && fromX != x) {
        // From the start towards the end, leaving the end point out.
        const int first = fromX < x ? fromX : x + 1;
        const int down = Down(state_.pen);
        InkBand(QRect(first, y - Lead(down), std::abs(x - fromX), down), color);
    } else if (fromX == x && fromY != y) {
        const int first = fromY < y ? fromY : y + 1;
        const int across = Across(state_.pen);
        InkBand(QRect(x - Lead(across), first, across, std::abs(y - fromY)), color);
    } else if (fromX != x) {
        // QPen has a single width, so a slanted line takes the larger of the two thicknesses. A
        // line to its own starting point matches no branch and draws nothing.
        painter_.setPen(QPen(color, std::max(Across(state_.pen), Down(state_.pen))));
        painter_.drawLine(fromX, fromY, x, y);
    }
}

void PainterCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    DrawText(x, y, 0, text);
}

void PainterCanvas::CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::string_view text) {
    // Raised to at least 1 because DrawText takes 0 to mean the text's natural length.
    DrawText(x, y, std::max(1, width), text);
}

void PainterCanvas::DrawText(std::int32_t x, std::int32_t y, std::int32_t width,
                             std::string_view text) {
    const QString string = QStringFromCp1251(text);
    int cellHeight = 0;
    int ascent = 0;
    int advance = 0;
    if (measuredFont_) {
        cellHeight = measuredFont_->cellHeight;
        ascent = measuredFont_->ascent;
        advance = measuredFont_->advance * static_cast<int>(string.size());
    } else {
        const QFontMetrics metrics(defaultFont_, painter_.device());
        cellHeight = metrics.height();
        ascent = metrics.ascent();
        advance = metrics.horizontalAdvance(string);
    }

    const bool turned = state_.font.escapement != 0;
    // An empty text has no advance, and this check keeps it out of the division below. An advance
    // of 120 in a width of 90 is scaled by 0.75.
    const bool condensed = width > 0 && advance > 0;
    QTransform saved;
    QPoint topLeft(x, y);
    if (turned || condensed) {
        saved = painter_.transform();
        painter_.translate(x, y);
        // Escapement counts tenths of a degree counter-clockwise while QPainter turns clockwise,
        // so 900 becomes -90. Translating first makes the text's top-left point the pivot.
        painter_.rotate(-state_.font.escapement / 10.0);
        // The glyphs are laid out as ever and only then squeezed, so the letters keep their
        // shapes' proportions to each other and end exactly at the cell's end.
        if (condensed) painter_.scale(static_cast<double>(width) / advance, 1.0);
        // The translation already holds x and y; using them again would shift the text twice.
        topLeft = QPoint(0, 0);
    }
    // Filled before the glyphs so as not to cover them, and under the same transformation, so the
    // background turns and shrinks with the text.
    if (state_.backgroundMode == BackgroundMode::kOpaque) {
        painter_.fillRect(QRect(topLeft, QSize(advance, cellHeight)),
                          ToQColor(state_.backgroundColor));
    }
    painter_.setPen(ToQColor(state_.textColor));
    // drawText places the baseline, hence the step down by the ascent.
    painter_.drawText(topLeft + QPoint(0, ascent), string);
    if (turned || condensed) painter_.setTransform(saved);
}

}  // namespace pko
