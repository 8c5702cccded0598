#include "form/draw_field_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_canvas.h"

namespace pko {
namespace {

using test::RecordedText;
using test::RecordingCanvas;

struct Written {
    std::int32_t x, y;
    std::string text;
    friend bool operator==(const Written&, const Written&) = default;
};

void PrintTo(const Written& w, std::ostream* out) {
    *out << "(" << w.x << ", " << w.y << ") \"" << w.text << "\"";
}

std::vector<Written> DrawValues(const OrderRecord& record,
                                const FormScale& scale = FormScale::Screen()) {
    RecordingCanvas canvas;
    DrawFieldValues(canvas, scale, record);
    std::vector<Written> written;
    for (const RecordedText& text : canvas.OpsOf<RecordedText>()) {
        written.push_back({text.x, text.y, text.text});
    }
    return written;
}

struct TwoLineCase {
    const char* line1;
    const char* line2;
    std::vector<Written> expected;
};

TEST(DrawFieldValuesTest, AOneLineCellIsCentred) {
    const TwoLineCase cases[] = {
        {"", "", {}},
        {"", "50", {{100, 394, "50"}}},
        {"50", "", {{100, 394, "50"}}},
        {"50", "51", {{100, 387, "50"}, {100, 401, "51"}}},
        // A line of blanks is not empty.
        {" ", "51", {{100, 387, " "}, {100, 401, "51"}}},
    };
    for (const TwoLineCase& c : cases) {
        OrderRecord record;
        record.debitLine1 = c.line1;
        record.debitLine2 = c.line2;
        EXPECT_EQ(DrawValues(record), c.expected) << '"' << c.line1 << "\" / \"" << c.line2 << '"';
    }
}

TEST(DrawFieldValuesTest, EveryTwoLineCellOfTheRowCentresButTheUnlabelledOnes) {
    OrderRecord record;
    record.unitCodeLine2 = "u";
    record.corrAccountLine1 = "c";
    record.analyticCodeLine2 = "a";
    record.purposeCodeLine1 = "p";
    record.creditBlankLine2 = "b";
    record.lastColumnLine1 = "l";
    const std::vector<Written> expected = {{207, 394, "u"}, {312, 394, "c"}, {407, 394, "a"},
                                           {646, 394, "p"}, {170, 401, "b"}, {752, 387, "l"}};
    EXPECT_EQ(DrawValues(record), expected);
}

TEST(DrawFieldValuesTest, WritesEachFilledFieldWholeAtItsPlace) {
    OrderRecord record;
    const std::string full(record.receiptOrgName.kCapacity, 'W');
    record.headerSpare1 = "h";
    record.receiptOrgName = full;
    record.amountText = "1234.56";
    record.receiptWordsKopecks = "00";
    const std::vector<Written> expected = {
        {480, 90, "h"}, {820, 73, full}, {495, 395, "1234.56"}, {1050, 544, "00"}};
    EXPECT_EQ(DrawValues(record), expected);
    EXPECT_TRUE(DrawValues(OrderRecord{}).empty());

    // Fine units on a 300-dpi printer: twice the pixels.
    const std::vector<Written> printed = {
        {960, 180, "h"}, {1640, 146, full}, {990, 790, "1234.56"}, {2100, 1088, "00"}};
    EXPECT_EQ(DrawValues(record, FormScale::Printer({300, 300, 50})), printed);
}

TEST(DrawFieldValuesTest, EveryFieldOfTheRecordIsDrawn) {
    OrderRecord record;
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) record.AssignField(i, "x");
    EXPECT_EQ(DrawValues(record).size(), kOrderFieldCount);
}

TEST(DrawFieldValuesTest, ScreenAndPrinterFonts) {
    OrderRecord record;
    record.payerName = "p";
    const Color green{0, 128, 0};

    RecordingCanvas screen;
    DrawScreenFieldValues(screen, FormScale::Screen(), record, 1000, green);
    const RecordedText onScreen = screen.OpsOf<RecordedText>().at(0);
    EXPECT_EQ((std::pair{onScreen.x, onScreen.y}), (std::pair{200, 440}));
    EXPECT_EQ(onScreen.font.height, 24);
    EXPECT_EQ(onScreen.font.width, 13);
    EXPECT_EQ(onScreen.font.weight, 1000);
    EXPECT_EQ(onScreen.textColor, green);
    // Transparent, so the field boxes and writing lines show around the letters.
    EXPECT_EQ(onScreen.backgroundMode, BackgroundMode::kTransparent);
    EXPECT_EQ(screen.font(), LogFont{});

    RecordingCanvas printer;
    DrawPrinterFieldValues(printer, FormScale::Printer({300, 300, 50}), record, green);
    const RecordedText printed = printer.OpsOf<RecordedText>().at(0);
    EXPECT_EQ(printed.font.height, 48);
    EXPECT_EQ(printed.font.width, 26);
    EXPECT_EQ(printed.font.weight, 0);
    EXPECT_EQ(printed.textColor, green);
    EXPECT_EQ(printed.backgroundMode, BackgroundMode::kTransparent);
    EXPECT_EQ(printer.font(), LogFont{});
}

}  // namespace
}  // namespace pko
