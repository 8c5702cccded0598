/*
 * Checks the drawing code of the About window without pixels: each test hands a fresh recording
 * canvas to one drawing function and compares the operations it kept, by kind, with an exact
 * expected list. Coordinates, pens, colours and the order within a kind therefore all count.
 */
#include "about/about_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_canvas.h"
#include "text/cp1251_literal.h"

namespace pko {
namespace {

using test::RecordedLine;
using test::RecordedRectangle;
using test::RecordedText;
using test::RecordingCanvas;

constexpr Pen kBlackPen{};
constexpr Pen kGridPen{Pen::Style::kSolid, 1, 1, Color{220, 220, 200}};

TEST(AboutDrawing, PaperIsANearWhiteFrameUnderTenPixelSquares) {
    RecordingCanvas canvas;
    DrawAboutPaper(canvas);

    EXPECT_EQ(canvas.OpsOf<RecordedRectangle>(),
              (std::vector<RecordedRectangle>{
                  {0, 0, 350, 140, kBlackPen, Brush{Brush::Style::kSolid, Color{250, 250, 250}}}}));
    // Horizontal lines come first, at y 10 to 400 and so beyond the 140-pixel frame; the vertical
    // ones follow at x 7 to 337. Swapping the two loops would fail the comparison.
    std::vector<RecordedLine> grid;
    for (int i = 1; i <= 40; ++i) grid.push_back({3, 10 * i, 340, 10 * i, kGridPen});
    for (int i = 1; i <= 34; ++i) grid.push_back({10 * i - 3, 7, 10 * i - 3, 113, kGridPen});
    EXPECT_EQ(canvas.OpsOf<RecordedLine>(), grid);
    // What the texts after it are drawn with.
    EXPECT_EQ(canvas.pen(), kBlackPen);
    EXPECT_EQ(canvas.brush(), Brush{});
}

TEST(AboutDrawing, YearAndMakerAreTransparentInTheCanvasFontAndColour) {
    RecordingCanvas canvas;
    canvas.SetTextColor(Color{1, 2, 3});
    DrawAboutTexts(canvas, "1.2.3");

    constexpr Cp1251Literal<64> maker(kAboutMakerLine);
    constexpr Cp1251Literal<64> program(kAboutProgramLine);
    // The colour set above must come back in each text, which shows that the drawing keeps the
    // caller's colour.
    const auto text = [&](int x, int y, std::string_view value) {
        return RecordedText{
            x,     y, std::string(value), LogFont{}, Color{1, 2, 3}, BackgroundMode::kTransparent,
            kWhite};
    };
    EXPECT_EQ(canvas.OpsOf<RecordedText>(),
              (std::vector<RecordedText>{text(230, 30, "2000"), text(190, 50, maker.View()),
                                         text(7, 118, std::string(program.View()) + "1.2.3")}));
}

}  // namespace
}  // namespace pko
