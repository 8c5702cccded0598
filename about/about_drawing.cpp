/*
 * Paints the About window in two passes through a Canvas, first the squared paper and then the
 * text lines. A caller can draw between the passes, over the paper and under the text.
 */
#include "about/about_drawing.h"

#include <string>

#include "text/cp1251_literal.h"

namespace pko {
namespace {

constexpr Cp1251Literal<64> kMakerLine(kAboutMakerLine);
constexpr Cp1251Literal<64> kProgramLine(kAboutProgramLine);

}  // namespace

void DrawAboutPaper(Canvas& canvas) {
    const Brush paper = canvas.SelectBrush({Brush::Style::kSolid, Color{250, 250, 250}});
    canvas.Rectangle(0, 0, kAboutWidth, kAboutHeight);
    canvas.SelectBrush(paper);

    const Pen ink = canvas.SelectPen({Pen::Style::kSolid, 1, 1, Color{220, 220, 200}});
    // The lines below the window's edge fall outside and are clipped.
    for (std::int32_t i = 1; i <= 40; ++i) {
        canvas.MoveTo(3, 10 * i);
        canvas.LineTo(340, 10 * i);
    }
    for (std::int32_t i = 1; i <= 34; ++i) {
        // The columns run from x = 7 (i = 1) to x = 337 (i = 34), within the horizontal lines'
        // span.
        canvas.MoveTo(10 * i - 3, 7);
        canvas.LineTo(10 * i - 3, 113);
    }
    canvas.SelectPen(ink);
}

void DrawAboutTexts(Canvas& canvas, std::string_view version) {
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    canvas.TextOut(230, 30, "2000");
    canvas.TextOut(190, 50, kMakerLine.View());
    // The version is appended as raw bytes, so it must already be CP1251 like the converted
    // program line.
    canvas.TextOut(kAboutPictureX, 118, std::string(kProgramLine.View()).append(version));
}

}  // namespace pko
