/*
 * Checks that a filled box is drawn for each numbered place in use, in the order of the numbers,
 * and that pen and brush are back at their defaults afterwards.
 */
#include "form/draw_field_boxes.h"

#include <gtest/gtest.h>

#include "recording_canvas.h"

namespace pko {
namespace {

using test::RecordedRectangle;
using test::RecordingCanvas;

TEST(DrawFieldBoxesTest, ACreamBoxUnderEveryUsedPlace) {
    RecordingCanvas canvas;
    DrawFieldBoxes(canvas, FormScale::Boxes(), FieldMap{});
    const auto boxes = canvas.OpsOf<RecordedRectangle>();

    int used = 0;
    // An x of 0 marks a place that is not in use, so the expected number of boxes comes from the
    // map itself.
    for (int number = 1; number <= FieldMap::kCount; ++number)
        used += FieldMap::Place(number).x > 0;
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(used));
    const Pen creamPen{Pen::Style::kSolid, 1, 1, Color{240, 240, 220}};
    const Brush creamBrush{Brush::Style::kSolid, Color{240, 240, 220}};
    EXPECT_EQ(boxes.front(), (RecordedRectangle{96, 170, 466, 188, creamPen, creamBrush}));
    // Place 59, the last used one.
    EXPECT_EQ(boxes.back(), (RecordedRectangle{925, 216, 1106, 234, creamPen, creamBrush}));

    EXPECT_EQ(canvas.pen(), Pen{});
    EXPECT_EQ(canvas.brush(), Brush{});
}

}  // namespace
}  // namespace pko
