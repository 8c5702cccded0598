/*
 * Checks how FormScale turns form units into device dots and how MakeFormFont sizes a font with
 * the same scale. A parameterized suite runs one point and one font through several devices; the
 * single tests then cover rounding, overflow and division by zero. Positions are truncated, while
 * the dots of the base resolution are rounded to the nearest and do not fall below one.
 */
#include "form/form_scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "form/log_font.h"

namespace pko {
namespace {

struct ScaleCase {
    const char* name;
    FormScale scale;
    // On a printer the form unit is 4 dots at 300 dpi and the fine unit 2, so 405 gives 1620 and
    // 810. At 203 dpi, 1620 x 203 / 300 = 1096.2 is cut to 1096.
    std::int32_t formX, formY, fineX, fineY;  // of the point (405, 405)
    std::int32_t titleHeight, titleWidth;     // MakeFormFont(26, 12)
};

class FormScaleCases : public testing::TestWithParam<ScaleCase> {};

TEST_P(FormScaleCases, ConvertsPositionsAndFontSizes) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(c.scale.FormX(405), c.formX);
    EXPECT_EQ(c.scale.FormY(405), c.formY);
    EXPECT_EQ(c.scale.FineX(405), c.fineX);
    EXPECT_EQ(c.scale.FineY(405), c.fineY);
    const LogFont font = MakeFormFont(26, 12, c.scale);
    EXPECT_EQ(font.height, c.titleHeight);
    EXPECT_EQ(font.width, c.titleWidth);
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Devices, FormScaleCases,
    testing::Values(
        ScaleCase{"Screen", FormScale::Screen(), 810, 810, 405, 405, 26, 12},
        ScaleCase{"Printer300", FormScale::Printer({300, 300}), 1620, 1620, 810, 810, 52, 24},
        // Fonts step by 1/6 inch: 203 dots round up to 204 for fonts only.
        ScaleCase{"Printer203", FormScale::Printer({203, 203}), 1096, 1096, 548, 548, 35, 16},
        // A non-square grid keeps the paper size: x with 600, y with 300.
        ScaleCase{"Printer600x300", FormScale::Printer({600, 300}), 3240, 1620, 1620, 810, 52,
                  48},
        ScaleCase{"Printer4800", FormScale::Printer({4800, 4800}), 25920, 25920, 12960, 12960,
                  832, 384}),
    [](const testing::TestParamInfo<ScaleCase>& param) { return std::string(param.param.name); });

TEST(FormScaleTest, DotsOfTheBaseResolutionFollowTheDevice) {
    struct DotsCase {
        const char* device;
        FormScale scale;
        std::int32_t oneX, threeX, oneY, threeY;
    };
    const DotsCase cases[] = {
        {"screen", FormScale::Screen(), 1, 3, 1, 3},
        {"300 dpi", FormScale::Printer({300, 300}), 1, 3, 1, 3},
        {"1200 dpi", FormScale::Printer({1200, 1200}), 4, 12, 4, 12},
        {"600 x 300 dpi", FormScale::Printer({600, 300}), 2, 6, 1, 3},
        // Rounded to the nearest dot: 1.2 and 3.6; 0.32 and 0.96 are still one dot.
        {"360 dpi", FormScale::Printer({360, 360}), 1, 4, 1, 4},
        {"96 dpi", FormScale::Printer({96, 96}), 1, 1, 1, 1},
    };
    // The expected value is n x dpi / 300 on each axis by itself, so 600 x 300 dpi doubles x and
    // leaves y alone.
    for (const DotsCase& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(c.scale.DotsX(1), c.oneX);
        EXPECT_EQ(c.scale.DotsX(3), c.threeX);
        EXPECT_EQ(c.scale.DotsY(1), c.oneY);
        EXPECT_EQ(c.scale.DotsY(3), c.threeY);
    }
}

TEST(FormScaleTest, DividesOnceLastAndTruncatesTowardZero) {
    const FormScale printer = FormScale::Printer({301, 299});
    // 4 x 1 x 301 / 300 = 4.01; dividing each factor first would give 0.
    EXPECT_EQ(printer.FormX(1), 4);
    // -4.01 goes to -4; rounding down would give -5 and make the two directions differ.
    EXPECT_EQ(printer.FormX(-1), -4);
    EXPECT_EQ(printer.FormY(1), 3);  // 3.98
    // 2 x 577 x 301 / 300 = 1157.8, so rounding to the nearest would give 1158.
    EXPECT_EQ(printer.FineX(577), 1157);
    EXPECT_EQ(FormScale::Printer({1200, 1200}).FormX(577), 9232);
    // The blank's right edge on a 4800-dpi printer lies beyond 16-bit coordinates.
    EXPECT_EQ(FormScale::Printer({4800, 4800}).FormX(577), 36928);
}

TEST(FormScaleTest, ArithmeticOutside32BitsOrByZeroThrows) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The screen doubles form units, so the largest 32-bit value cannot be converted.
    EXPECT_THROW(FormScale::Screen().FormX(kMax), std::overflow_error);
    // The outer parentheses keep the macro from splitting its argument at the commas in the
    // braces. 4 x (kMax / 2) is 4294967292, beyond a signed 32-bit number.
    EXPECT_THROW((FormScale{4, kMax / 2, 300, 1, 300, 300}.FormX(1)), std::overflow_error);
    EXPECT_THROW(FormScale{}.FormX(1), std::domain_error);
    EXPECT_THROW(MakeFormFont(26, 12, FormScale{2, 300, 300, 0, 300, 300}), std::domain_error);
}

TEST(MakeFormFontTest, AsksForTheCourierFaceWithEverythingElseZero) {
    // Comparing the whole structure also catches a field that MakeFormFont sets but this test does
    // not list.
    LogFont expected;
    expected.height = 24;
    expected.width = 13;
    expected.outPrecision = 4;
    expected.faceName = "Courier New Cyr";
    EXPECT_EQ(MakeFormFont(24, 13, FormScale::Screen()), expected);
}

}  // namespace
}  // namespace pko
