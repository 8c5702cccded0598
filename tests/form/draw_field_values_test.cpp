/*
 * Checks where and how the values of an order record are written on the blank: position, font,
 * colour, condensing of long texts and the layout of two-line cells. A record is filled, drawn on
 * a recording canvas, and the recorded texts are compared in drawing order. DrawValues reduces
 * them to position and text, while DrawnTexts keeps the font and condensed width as well. Several
 * tests repeat their checks at 300 dpi, where coordinates are twice those of the screen.
 */
#include "form/draw_field_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form/draw_rules.h"
#include "form/text_groups.h"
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

// GoogleTest finds this function through the namespace of Written and uses it in failure messages,
// which would otherwise show the struct as raw bytes.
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
    // With both lines filled they stand at y 387 and 401. A single text, whichever line holds it,
    // goes halfway between them: (387 + 401) / 2 = 394. With neither filled, nothing is drawn.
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
    // One line is filled in each cell, sometimes the first and sometimes the second. Four cells
    // move their text to the middle at 394; creditBlankLine2 keeps the lower line at 401 and
    // lastColumnLine1 the upper one at 387.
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
    // Filled to its exact capacity, so a value that lost its last letter on the way to the canvas
    // would fail the comparison.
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
    EXPECT_EQ(DrawValues(record, FormScale::Printer({300, 300})), printed);
}

TEST(DrawFieldValuesTest, EveryFieldOfTheRecordIsDrawn) {
    OrderRecord record;
    // Filling both lines of each two-line cell and giving no field an empty text means that each
    // field should yield one text, so the two counts must match.
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) record.AssignField(i, "x");
    EXPECT_EQ(DrawValues(record).size(), kOrderFieldCount);
}

std::vector<RecordedText> DrawnTexts(const OrderRecord& record, const FormScale& scale) {
    RecordingCanvas canvas;
    DrawFieldValues(canvas, scale, record);
    return canvas.OpsOf<RecordedText>();
}

const FormScale kScales[] = {FormScale::Screen(), FormScale::Printer({300, 300})};

// For every place: the longest text that fits is drawn as ever, one letter more is condensed
// to end at the place's right edge, and so is the longest the field holds.
TEST(DrawFieldValuesTest, ATextLongerThanItsPlaceIsCondensedIntoIt) {
    for (const FormScale& scale : kScales) {
        const LogFont font = MakeTextGroupFont(TextGroup::kField, scale, 0);
        for (int number = 1; number <= FieldMap::kCount; ++number) {
            // Places that show no field have nothing to measure and are skipped.
            const auto field = FieldShownAt(number);
            if (!field) continue;
            const FieldPlace place = FieldMap::Place(number);
            // The right edge is scaled as one sum, place.x + place.width, to give the device
            // coordinate at which a condensed text has to end.
            const std::int32_t end = scale.FineX(place.x + place.width);
            const std::size_t capacity = kOrderFieldLayout[*field].capacity;
            // A single letter is drawn first to learn where the text starts on this scale, since
            // that point is not the left edge of the place: place 17 begins at 491, its text at
            // 495.
            OrderRecord probe;
            probe.AssignField(*field, "W");
            const std::int32_t x = DrawnTexts(probe, scale).at(0).x;
            // The division rounds down to whole letters. With 147 pixels of room and letters 13
            // wide, 11 letters take 143 and fit; a twelfth would need 156 and has to be condensed
            // to 147.
            const auto fitting = static_cast<std::size_t>((end - x) / font.width);
            for (const std::size_t length : {fitting, fitting + 1, capacity}) {
                // A place may be too narrow for one letter, which gives a length of 0 and no text
                // at all, or wide enough that fitting + 1 exceeds what the field can hold. Neither
                // length can be tested here.
                if (length == 0 || length > capacity) continue;
                SCOPED_TRACE(testing::Message() << "place " << number << ", " << length
                                                << " letters, " << scale.resX << " dpi");
                OrderRecord record;
                record.AssignField(*field, std::string(length, 'W'));
                const std::vector<RecordedText> texts = DrawnTexts(record, scale);
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_EQ(texts[0].font, font);
                const auto natural = static_cast<std::int32_t>(length) * font.width;
                // Decided anew for each length, because the full capacity may fit as well. A
                // condensedTo of 0 stands for a text left at its natural width; otherwise it is
                // the width the text is squeezed into, counted from its x.
                if (x + natural <= end) {
                    EXPECT_EQ(texts[0].condensedTo, 0);
                } else {
                    EXPECT_EQ(texts[0].x + texts[0].condensedTo, end);
                }
            }
        }
    }
}

// "62" over "62.1": both lines share the cell's height between them and end above the
// row's frame; the frame is the rectangle the rules draw around the accounting row.
TEST(DrawFieldValuesTest, BothLinesOfATwoLineCellStayApartAndAboveTheFrame) {
    OrderRecord record;
    const char* cells[][2] = {{"debitLine1", "debitLine2"},
                              {"unitCodeLine1", "unitCodeLine2"},
                              {"corrAccountLine1", "corrAccountLine2"},
                              {"analyticCodeLine1", "analyticCodeLine2"},
                              {"purposeCodeLine1", "purposeCodeLine2"},
                              {"creditBlankLine1", "creditBlankLine2"},
                              {"lastColumnLine1", "lastColumnLine2"}};
    for (const auto& cell : cells) {
        record.AssignField(OrderFieldIndex(cell[0]), "62");
        record.AssignField(OrderFieldIndex(cell[1]), "62.1");
    }
    for (const FormScale& scale : kScales) {
        SCOPED_TRACE(scale.resX);
        RecordingCanvas rules;
        // The rules are drawn on a canvas of their own at the same scale, so the frame is taken
        // from the real drawing and follows any change to it.
        DrawRules(rules, scale);
        const std::vector<RecordedText> texts = DrawnTexts(record, scale);
        ASSERT_EQ(texts.size(), 14u);
        // The texts come in pairs, upper line and then lower line of one cell, so the loop depends
        // on the two being drawn directly after each other. Seven cells give the 14 texts.
        for (std::size_t i = 0; i < texts.size(); i += 2) {
            const RecordedText& upper = texts[i];
            const RecordedText& lower = texts[i + 1];
            EXPECT_EQ(upper.x, lower.x);
            EXPECT_LE(upper.y + upper.font.height, lower.y) << upper.x;
            const auto frames = rules.OpsOf<test::RecordedRectangle>();
            // Picks the frame that holds the starting points of both lines. Not finding one has to
            // stop the test, because the iterator is dereferenced below.
            const auto frame = std::find_if(frames.begin(), frames.end(), [&](const auto& r) {
                return r.left < upper.x && upper.x < r.right && r.top <= upper.y &&
                       lower.y < r.bottom;
            });
            ASSERT_NE(frame, frames.end()) << upper.x;
            // The frame's lower band starts this far above its bottom.
            const std::int32_t inside = frame->bottom - 1 - (frame->pen.height - 1) / 2;
            // On the screen the row's frame has its bottom at 424 and a pen 3 high, so its lower
            // band starts at 424 - 1 - (3 - 1) / 2 = 422. The lower line starts at 401 and must
            // end before that.
            EXPECT_LT(lower.y + lower.font.height, inside) << upper.x;
            EXPECT_EQ(lower.font.height, upper.font.height);
        }
    }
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
    // The printer variant takes no weight and draws with 0, while the screen variant passes on the
    // 1000 it is given. The letters grow with the scale, from 24 by 13 to 48 by 26, and both leave
    // the default font behind.
    DrawPrinterFieldValues(printer, FormScale::Printer({300, 300}), record, green);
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
