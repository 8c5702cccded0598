#include "order/order_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "text/code_pages.h"

namespace pko {
namespace {

std::string Cp1251(std::string_view utf8) {
    const CodePageResult result = Utf8ToCp1251(utf8);
    EXPECT_TRUE(result.Ok()) << utf8;
    return result.text;
}

TEST(OrderLabelsTest, CaptionsKeepTheirBlanksAndSigns) {
    struct Case {
        int number;
        std::string_view utf8;
    };
    const Case cases[] = {
        {1, "Унифицированная форма № КО - 1"},
        {4, "Госкомстата России от 18.08.98 № 88"},
        {11, "от   "},
        {12, "\"     \""},
        {13, "   г.   "},
        {38, "Главный  "},
        {40, "ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР №"},
        {41, "Л и н и я        о т р е з а"},
        {45, "Кассир   "},
        {46, "к приходному"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderLabels::Text(c.number), Cp1251(c.utf8)) << c.number;
    }
}

TEST(OrderLabelsTest, EveryNumberHasACaptionWithinCapacity) {
    for (int number = 1; number <= OrderLabels::kCount; ++number) {
        const std::string_view text = OrderLabels::Text(number);
        EXPECT_FALSE(text.empty()) << number;
        EXPECT_LE(text.size(), OrderLabels::kCapacity) << number;
    }
    EXPECT_EQ(OrderLabels::Text(0), "");
    EXPECT_EQ(OrderLabels::Text(OrderLabels::kCount + 1), "");
    EXPECT_EQ(OrderLabels::Text(-1), "");
}

}  // namespace
}  // namespace pko
