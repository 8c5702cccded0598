#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_lines.h"
#include "form/form_export.h"
#include "form/order_printout.h"
#include "recording_canvas.h"

namespace pko {
namespace {

// Every field holds its own name, cut to its capacity, so each value line has a text of its
// own; both lines of every two-line cell are filled.
OrderRecord EveryFieldNamed() {
    OrderRecord record;
    for (std::size_t index = 0; index < kOrderFieldCount; ++index) {
        record.AssignField(index, kOrderFieldLayout[index].name);
    }
    return record;
}

// The whole drawings, operation by operation, against lists recorded once and checked
// against the blank's geometry: a rule, caption, value or box moved by one unit, a pen, font
// or colour changed, an operation added, lost or reordered, each fails here.
TEST(BlankDrawingTest, TheScreenPictureIsTheRecordedOne) {
    test::RecordingCanvas canvas;
    PaintScreenForm(canvas, EveryFieldNamed(), FormAppearance{1, 1, kBlack});
    EXPECT_TRUE(test::MatchesExpectedLines(test::DescribeOps(canvas.Ops()),
                                           "tests/form/expected/screen.txt"));
}

TEST(BlankDrawingTest, ThePrintedPageIsTheRecordedOne) {
    struct Page {
        PrinterMetrics printer;
        const char* expected;
    };
    const Page pages[] = {
        {{300, 300}, "tests/form/expected/paper_300dpi.txt"},
    };
    for (const Page& page : pages) {
        test::RecordingCanvas canvas;
        OrderPrintout(EveryFieldNamed(), FormAppearance{1, 1, kBlack})
            .Draw(canvas, FormScale::Printer(page.printer));
        EXPECT_TRUE(test::MatchesExpectedLines(test::DescribeOps(canvas.Ops()), page.expected));
    }
}

}  // namespace
}  // namespace pko
