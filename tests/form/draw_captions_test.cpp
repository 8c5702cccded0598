/*
 * Checks the captions of the blank by drawing them on a recording canvas and comparing the
 * recorded texts with their position, font, colours and background mode. Captions are addressed by
 * their index in drawing order, so adding, removing or moving one shifts indexes and counts in
 * several tests. Expected Cyrillic texts are converted first, because the drawn texts hold code
 * page 1251 bytes and not UTF-8.
 */
#include "form/draw_captions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recording_canvas.h"
#include "text/code_pages.h"

namespace pko {
namespace {

using test::RecordedText;
using test::RecordingCanvas;

std::string Cp1251(std::string_view utf8) { return Utf8ToCp1251(utf8).text; }

std::vector<RecordedText> DrawOnScreen(std::int32_t blankWeight) {
    RecordingCanvas canvas;
    DrawCaptions(canvas, FormScale::Screen(), OrderLabels{}, blankWeight);
    return canvas.OpsOf<RecordedText>();
}

// Builds an expected screen font the way form fonts are made, then overrides weight and
// escapement, the two values in which captions of equal size can still differ. The escapement
// stays 0 except for the cut line, which has 900.
LogFont Font(std::int32_t height, std::int32_t width, std::int32_t weight,
             std::int32_t escapement = 0) {
    LogFont font = MakeFormFont(height, width, FormScale::Screen());
    font.weight = weight;
    font.escapement = escapement;
    return font;
}

TEST(DrawCaptionsTest, TheTitlesAndTheCutLine) {
    const auto texts = DrawOnScreen(1);
    ASSERT_EQ(texts.size(), 67u);
    EXPECT_EQ(texts[0], (RecordedText{810, 152, Cp1251("КВИТАНЦИЯ"), Font(26, 12, 800), kBlack,
                                      BackgroundMode::kOpaque, kWhite}));
    EXPECT_EQ(texts[1].text, Cp1251("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР №"));
    EXPECT_EQ(texts[1].font, Font(26, 12, 800));
    // Runs upwards from its point; its 16-pixel cell lies between the cut-strip rules at
    // x 788 and 808.
    EXPECT_EQ(texts[2],
              (RecordedText{790, 520, Cp1251("Л и н и я        о т р е з а"), Font(16, 12, 0, 900),
                            kBlack, BackgroundMode::kOpaque, kWhite}));
}

// Draws with a weight of 1000, which differs from the fixed 800 of the title and 0 of the cut line
// and hints, so a weight reaching the wrong group shows up. One index stands for each group.
TEST(DrawCaptionsTest, TheBlankWeightReachesNotesHeadingsAndLabelsOnly) {
    const auto texts = DrawOnScreen(1000);
    const std::pair<std::size_t, LogFont> expected[] = {
        {0, Font(26, 12, 800)},     // title
        {2, Font(16, 12, 0, 900)},  // cut line
        {3, Font(16, 8, 1000)},     // note
        {6, Font(16, 9, 0)},        // hint
        {20, Font(20, 9, 1000)},    // header
        {36, Font(22, 10, 1000)},   // label
    };
    for (const auto& [index, font] : expected) EXPECT_EQ(texts[index].font, font) << index;
    // A weight of 1 reaches the font as 1, not as a thin 100.
    EXPECT_EQ(DrawOnScreen(1)[36].font.weight, 1);
}

TEST(DrawCaptionsTest, OpaqueExactlyWhereTheCaptionsBreakTheLines) {
    // Runs of equal background mode along the drawing order.
    std::vector<std::pair<BackgroundMode, int>> runs;
    // Adjacent texts of equal mode collapse into one pair of mode and count. The expected counts
    // add up to the full list: 3 + 32 + 1 + 6 + 25 = 67.
    for (const RecordedText& text : DrawOnScreen(1)) {
        if (runs.empty() || runs.back().first != text.backgroundMode) {
            runs.emplace_back(text.backgroundMode, 0);
        }
        ++runs.back().second;
    }
    constexpr auto kOpaque = BackgroundMode::kOpaque;
    constexpr auto kTransparent = BackgroundMode::kTransparent;
    const std::vector<std::pair<BackgroundMode, int>> expected = {
        {kOpaque, 3}, {kTransparent, 32}, {kOpaque, 1}, {kTransparent, 6}, {kOpaque, 25}};
    EXPECT_EQ(runs, expected);
}

TEST(DrawCaptionsTest, SharedEntriesAreDrawnInEachPart) {
    const auto texts = DrawOnScreen(1);
    // "Код" heads the table's fifth column and the code column, in two fonts.
    EXPECT_EQ(texts[29].text, Cp1251("Код"));
    EXPECT_EQ((std::pair{texts[29].x, texts[29].y}), (std::pair{678, 328}));
    EXPECT_EQ(texts[29].font, Font(20, 9, 1));
    EXPECT_EQ(texts[36].text, Cp1251("Код"));
    EXPECT_EQ((std::pair{texts[36].x, texts[36].y}), (std::pair{686, 130}));
    EXPECT_EQ(texts[36].font, Font(22, 10, 1));
    // Blanks are part of the text, so the opaque cell covers the end of the date line.
    EXPECT_EQ(texts[43].text, "   \xE3.   ");
    EXPECT_EQ(texts[66], (RecordedText{1090, 612, "   \xE3.   ", Font(22, 10, 1), kBlack,
                                       BackgroundMode::kOpaque, kWhite}));
}

TEST(DrawCaptionsTest, LeavesBlackOnOpaqueWhiteAndItsOwnFont) {
    RecordingCanvas canvas;
    // Colours and mode are set to values unlike the expected ones first, so the checks below pass
    // only if DrawCaptions sets them itself.
    canvas.SetTextColor(Color{10, 20, 30});
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    canvas.SetBackgroundColor(Color{1, 2, 3});
    DrawCaptions(canvas, FormScale::Printer({300, 300}), OrderLabels{}, 700);
    EXPECT_EQ(canvas.OpsOf<RecordedText>().front().textColor, kBlack);
    // The title stands at x 810 on the screen; 300 dpi doubles that to 1620.
    EXPECT_EQ(canvas.OpsOf<RecordedText>().front().x, 1620);
    EXPECT_EQ(canvas.textColor(), kBlack);
    EXPECT_EQ(canvas.backgroundMode(), BackgroundMode::kOpaque);
    EXPECT_EQ(canvas.backgroundColor(), kWhite);
    EXPECT_EQ(canvas.font(), LogFont{});
}

}  // namespace
}  // namespace pko
