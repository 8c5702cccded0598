/*
 * Checks which typed dates and amounts are reported as mistakes, and how a whole order's mistakes
 * are worded. DateMistake and AmountMistake take one CP1251 text each and give something that
 * tests true when it is wrong; OrderMistakes reads the fields of a record and returns finished
 * sentences. The last test covers the parsing and formatting of dates, which is more lenient about
 * years than the mistake check.
 */
#include "words/typed_mistakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_text.h"
#include "words/calendar_date.h"

namespace pko {
namespace {

TEST(TypedMistakesTest, DatesThatDoNotExistOrLeaveTheYearToGuessAreMarked) {
    // Blank text is no mistake, and single-digit days and months pass. 29.02.2000 exists because
    // 2000 divides by 400; 29.02.1900 below does not, as 1900 divides by 100 only.
    const std::vector<std::string> good = {"",         "  ",         "15.06.2000",
                                           "1.1.2026", "29.02.2024", "29.02.2000"};
    const std::vector<std::string> bad = {"31.02.2026", "15.13.2000", "00.01.2000",  "29.02.2026",
                                          "29.02.1900", "32.01.2026", "15.06",       "15/06/2000",
                                          "15.06.200",  "ab.cd.efgh", "15.06.2000г", "31.12.99",
                                          "1.2.26"};
    for (const std::string& date : good) EXPECT_FALSE(DateMistake(Cp1251(date))) << date;
    for (const std::string& date : bad) EXPECT_TRUE(DateMistake(Cp1251(date))) << date;
}

TEST(TypedMistakesTest, AmountsThatCannotBeMeantAreMarked) {
    // A comma, a dot or "р" may separate the kopecks, and either side of the separator may be
    // missing. "12,5р" fails below because it has two separators, and zero fails in all its
    // spellings.
    const std::vector<std::string> good = {"",     "1 234,56", "12р50", "999999.99",
                                           "12,5", "0,5",      "12.",   ",50"};
    const std::vector<std::string> bad = {"abc",
                                          "12.34.5",
                                          "1234567890123456",
                                          "1O0",
                                          "-5",
                                          "- 5,00",
                                          "12,345",
                                          "1,2,3",
                                          "12,5р",
                                          "0",
                                          "0,00",
                                          "000",
                                          "999999999999999.99"};
    for (const std::string& amount : good) EXPECT_FALSE(AmountMistake(Cp1251(amount))) << amount;
    for (const std::string& amount : bad) EXPECT_TRUE(AmountMistake(Cp1251(amount))) << amount;
}

TEST(TypedMistakesTest, AnOrdersMistakesAreNamedWithTheirValues) {
    OrderRecord order;
    order.docDate = "31.02.2026";
    order.amountText = "-5";
    // ElementsAre fixes the order as well as the wording: the date comes before the amount.
    EXPECT_THAT(OrderMistakes(order),
                testing::ElementsAre("Дата «31.02.2026»: такого дня нет.",
                                     "Сумма «-5»: сумма с минусом: в приходный ордер пишется "
                                     "полученная сумма."));
    // Both fields are replaced in the same record, so an empty result also shows that no earlier
    // mistake is remembered.
    order.docDate = "01.02.2026";
    order.amountText = "12,5";
    EXPECT_THAT(OrderMistakes(order), testing::IsEmpty());
}

TEST(CalendarDateTest, TwoDigitYearsAreThisCenturyAndFormatPadsWithZeros) {
    // The parser turns 26 into 2026, although DateMistake marks "1.2.26" for its short year.
    EXPECT_EQ(ParseTypedDate("5.3.26"), (CalendarDate{2026, 3, 5}));
    EXPECT_EQ(FormatDate({2026, 3, 5}), "05.03.2026");
}

}  // namespace
}  // namespace pko
