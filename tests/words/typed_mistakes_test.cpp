#include "words/typed_mistakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_text.h"
#include "words/calendar_date.h"

namespace pko {
namespace {

TEST(TypedMistakesTest, DatesThatDoNotExistAreMarked) {
    const std::vector<std::string> good = {"",           "  ",       "15.06.2000", "1.1.2026",
                                           "29.02.2024", "31.12.99", "29.02.2000"};
    const std::vector<std::string> bad = {"31.02.2026", "15.13.2000", "00.01.2000", "29.02.2026",
                                          "29.02.1900", "32.01.2026", "15.06",      "15/06/2000",
                                          "15.06.200",  "ab.cd.efgh", "15.06.2000г"};
    for (const std::string& date : good) EXPECT_FALSE(DateMistake(Cp1251(date))) << date;
    for (const std::string& date : bad) EXPECT_TRUE(DateMistake(Cp1251(date))) << date;
}

TEST(TypedMistakesTest, AmountsWithoutWordsAreMarked) {
    const std::vector<std::string> good = {"", "0", "1 234,56", "12р50", "999999999999999.99"};
    const std::vector<std::string> bad = {"abc", "12.34.5", "1234567890123456", "1O0"};
    for (const std::string& amount : good) EXPECT_FALSE(AmountMistake(Cp1251(amount))) << amount;
    for (const std::string& amount : bad) EXPECT_TRUE(AmountMistake(Cp1251(amount))) << amount;
}

TEST(CalendarDateTest, TwoDigitYearsAreThisCenturyAndFormatPadsWithZeros) {
    EXPECT_EQ(ParseTypedDate("5.3.26"), (CalendarDate{2026, 3, 5}));
    EXPECT_EQ(FormatDate({2026, 3, 5}), "05.03.2026");
}

}  // namespace
}  // namespace pko
