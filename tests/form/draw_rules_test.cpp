#include "form/draw_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(DrawRulesTest, OnPrintersThePenStaysThreeDotsWide) {
    RecordingCanvas at300;
    DrawRules(at300, FormScale::Printer({300, 300, 50}));
    const auto frame = at300.OpsOf<RecordedRectangle>().front();
    EXPECT_EQ(frame, (RecordedRectangle{1241, 316, 1551, 480, kThickPen, kWhiteBrush}));
    EXPECT_EQ(at300.OpsOf<RecordedLine>()[13], (RecordedLine{188, 924, 1564, 924, kThinPen}));

    RecordingCanvas at600x300;
    DrawRules(at600x300, FormScale::Printer({600, 300, 50}));
    EXPECT_EQ(at600x300.OpsOf<RecordedRectangle>().front(),
              (RecordedRectangle{2481, 316, 3103, 480, kThickPen, kWhiteBrush}));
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
