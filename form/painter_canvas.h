#pragma once

#include <cstdint>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QRect>

#include "form/canvas.h"

class QPainter;

namespace pko {

struct MeasuredFont;

// A Canvas over a QPainter (a widget, a QPrinter page, a QImage, a PDF), keeping the pixel
// rules of Canvas in units of the painter's current transformation (rules and frames are
// filled whole-unit rectangles, so they stay sharp whatever the render hints). The painter must
// outlive the canvas and stay active; the canvas changes its pen, brush and font as it draws and
// leaves them changed.
//
// Fonts: the face asked for by name, "Courier New Cyr" falling back to "Courier New",
// "Liberation Mono" and "DejaVu Sans Mono"; the cell of a text is the LogFont's height by
// its width per character, and the face is measured to fill it: the largest size whose
// ascent + descent fits the height, stretched so each character advances exactly the width.
// Weights pass through (0 is normal). An escapement turns the text counter-clockwise about
// its top-left point (900: a quarter turn, running upwards). Text is CP1251.
//
// Lines keep the end-point rule when horizontal or vertical, as all the blank's lines are;
// a slanted line is drawn by QPainter, end point included.
//
// A painter that records a picture to be shown at any scale (a print preview's pages) also
// gets a hairline along the middle of every line and outline: a preview shrinks a page of
// 1/300-inch rules below a pixel, which Qt then draws faint in proportion or not at all.
class PainterCanvas final : public Canvas {
  public:
    explicit PainterCanvas(QPainter& painter);

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    LogFont SelectFont(const LogFont& font) override;

    void SetTextColor(Color color) override;
    void SetBackgroundMode(BackgroundMode mode) override;
    void SetBackgroundColor(Color color) override;

    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    void CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                          std::string_view text) override;

  private:
    // The text with its cell `width` units long, or as long as its advance when 0.
    void DrawText(std::int32_t x, std::int32_t y, std::int32_t width, std::string_view text);
    // Inks a line's or an outline's band with the pen colour.
    void InkBand(const QRect& band, const QColor& color);

    QPainter& painter_;
    QFont defaultFont_;
    bool hairlines_;
    const MeasuredFont* measuredFont_ = nullptr;  // null while the default font is selected
    CanvasState state_;
};

}  // namespace pko
