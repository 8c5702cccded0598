#include "form/draw_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "recording_canvas.h"

namespace pko {
namespace {

using test::RecordedLine;
using test::RecordedRectangle;
using test::RecordingCanvas;

constexpr Pen kThickPen{Pen::Style::kSolid, 3, 3, kBlack};
constexpr Pen kThinPen{};
constexpr Brush kWhiteBrush{};

TEST(DrawRulesTest, OnTheScreen) {
    RecordingCanvas canvas;
    DrawRules(canvas, FormScale::Screen());

    const auto frames = canvas.OpsOf<RecordedRectangle>();
    const auto lines = canvas.OpsOf<RecordedLine>();
    ASSERT_EQ(frames.size(), 6u);
    ASSERT_EQ(lines.size(), 41u);
    // The thick frames come first, one pixel in at the sides.
    EXPECT_EQ(frames[0], (RecordedRectangle{621, 158, 775, 240, kThickPen, kWhiteBrush}));
    EXPECT_EQ(frames[2], (RecordedRectangle{95, 386, 775, 424, kThickPen, kWhiteBrush}));
    EXPECT_EQ(frames[3], (RecordedRectangle{620, 128, 776, 158, kThinPen, kWhiteBrush}));
    EXPECT_EQ(lines[0], (RecordedLine{94, 206, 526, 206, kThinPen}));
    EXPECT_EQ(lines[13], (RecordedLine{94, 462, 782, 462, kThinPen}));  // the first writing line
    // The cut strip: the right line stops 2 form units short.
    EXPECT_EQ(lines[22], (RecordedLine{788, 82, 788, 792, kThinPen}));
    EXPECT_EQ(lines[23], (RecordedLine{808, 82, 808, 788, kThinPen}));
    EXPECT_EQ(lines[40], (RecordedLine{812, 770, 1154, 770, kThinPen}));

    EXPECT_EQ(canvas.pen(), kThinPen);
    EXPECT_EQ(canvas.brush(), kWhiteBrush);
}

// On paper the rules keep the thickness the 300-dpi printer gave them, 3 dots and 1 dot of
// 1/300 inch, and their places; the thick frames stay flush with the thin frames beside them.
TEST(DrawRulesTest, OnPaperThePensKeepTheirThicknessAtAnyResolution) {
    struct PaperCase {
        const char* printer;
        PrinterMetrics metrics;
        Pen thick;
        Pen thin;
        std::array<std::int32_t, 4> codeFrame;     // thick, in at each side by one thin rule
        std::array<std::int32_t, 4> headingFrame;  // thin, above it
        std::array<std::int32_t, 4> writingLine;
    };
    const PaperCase cases[] = {
        {"300 dpi",
         {300, 300},
         {Pen::Style::kSolid, 3, 3, kBlack},
         kThinPen,
         {1241, 316, 1551, 480},
         {1240, 256, 1552, 316},
         {188, 924, 1564, 924}},
        {"1200 dpi",
         {1200, 1200},
         {Pen::Style::kSolid, 12, 12, kBlack},
         {Pen::Style::kSolid, 4, 4, kBlack},
         {4964, 1264, 6204, 1920},
         {4960, 1024, 6208, 1264},
         {752, 3696, 6256, 3696}},
        {"600 x 300 dpi",
         {600, 300},
         {Pen::Style::kSolid, 6, 3, kBlack},
         {Pen::Style::kSolid, 2, 1, kBlack},
         {2482, 316, 3102, 480},
         {2480, 256, 3104, 316},
         {376, 924, 3128, 924}},
    };
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.printer);
        RecordingCanvas canvas;
        DrawRules(canvas, FormScale::Printer(c.metrics));
        const auto frames = canvas.OpsOf<RecordedRectangle>();
        const auto lines = canvas.OpsOf<RecordedLine>();
        ASSERT_EQ(frames.size(), 6u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(frames[i].pen, c.thick) << i;
        for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(frames[i].pen, c.thin) << i;
        for (const RecordedLine& line : lines) EXPECT_EQ(line.pen, c.thin);
        const auto [l, t, r, b] = c.codeFrame;
        EXPECT_EQ(frames[0], (RecordedRectangle{l, t, r, b, c.thick, kWhiteBrush}));
        const auto [hl, ht, hr, hb] = c.headingFrame;
        EXPECT_EQ(frames[3], (RecordedRectangle{hl, ht, hr, hb, c.thin, kWhiteBrush}));
        const auto [x1, y1, x2, y2] = c.writingLine;
        EXPECT_EQ(lines[13], (RecordedLine{x1, y1, x2, y2, c.thin}));
        // The canvas gets its own pen back.
        EXPECT_EQ(canvas.pen(), kThinPen);
    }
}

// A frame is filled with the brush, so one drawn after a line that crosses it would paint
// the line out.
TEST(DrawRulesTest, NoFrameIsDrawnOverALineThatCrossesIt) {
    RecordingCanvas canvas;
    DrawRules(canvas, FormScale::Screen());
    const auto& ops = canvas.Ops();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const auto* line = std::get_if<RecordedLine>(&ops[i]);
        if (!line) continue;
        for (std::size_t j = i + 1; j < ops.size(); ++j) {
            const auto* frame = std::get_if<RecordedRectangle>(&ops[j]);
            if (!frame) continue;
            const bool crosses = std::max(line->fromX, line->toX) > frame->left &&
                                 std::min(line->fromX, line->toX) < frame->right - 1 &&
                                 std::max(line->fromY, line->toY) > frame->top &&
                                 std::min(line->fromY, line->toY) < frame->bottom - 1;
            EXPECT_FALSE(crosses) << "line " << i << " under frame " << j;
        }
    }
}

}  // namespace
}  // namespace pko
