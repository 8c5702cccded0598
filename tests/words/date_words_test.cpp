/*
 * Checks the text helpers behind dates and numbers: DateWords splits a typed date into day, month
 * name and year, CompareNumberTexts orders two texts by the number their digits form, and
 * KeepDigits strips the rest. They take half-typed or malformed input without refusing it, so many
 * cases fix what such input gives.
 */
#include "words/date_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_text.h"
#include "words/number_text.h"

namespace pko {
namespace {

struct DateCase {
    std::string typed;  // UTF-8, as every text here
    std::string day;
    std::string month;
    std::string year;
};

// Only points separate the parts: 15-03-2000 is a single part, which gives day 15 and no month or
// year. A letter does not hide the month, so a2 is February, while a number outside 1 to 12 stays
// as typed, as 13 and 00 do.
TEST(DateWordsTest, SplitsTheDateAndNamesTheMonth) {
    const std::vector<DateCase> cases = {
        {"15.03.2000", "15", "марта", "2000"},
        {"1.1.99", "1", "января", "99"},
        {"01.01.2000", "01", "января", "2000"},
        {"10.10.10", "10", "октября", "10"},
        {"5.12", "5", "декабря", ""},
        {"5", "5", "", ""},
        {"", "", "", ""},
        {"15-03-2000", "15", "", ""},
        {"31.13.2000", "31", "13", "2000"},
        {"12.00.2000", "12", "00", "2000"},
        {"3.011.2000", "3", "января", "2000"},
        {"7.07.1999г", "7", "июля", "1999"},
        {"123.4", "123", "апреля", ""},
        {"123.4.5", "12", "апреля", "5"},
        {"15.3.2000.12", "15", "марта", "2000"},
        {"1.a2.", "1", "февраля", ""},
        {"..", "", "", ""},
    };
    for (const DateCase& c : cases) {
        // The old values prove that each output is overwritten, even when the typed text lacks
        // that part.
        std::string day = "old";
        std::string month = "old";
        std::string year = "old";
        DateWords(Cp1251(c.typed), day, month, year);
        EXPECT_THAT(day, IsText(c.day)) << c.typed;
        EXPECT_THAT(month, IsText(c.month)) << c.typed;
        EXPECT_THAT(year, IsText(c.year)) << c.typed;
    }
}

TEST(DateWordsTest, EveryMonthByItsNumber) {
    const char* const names[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                 "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    for (int number = 1; number <= 12; ++number) {
        std::string day;
        std::string month;
        std::string year;
        DateWords("1." + std::to_string(number) + ".2000", day, month, year);
        EXPECT_THAT(month, IsText(names[number - 1])) << "month " << number;
    }
}

struct CompareCase {
    std::string a;
    std::string b;
    std::uint8_t result;
};

// Characters other than digits and leading zeros do not count, so a1 equals 01 and a text without
// digits equals zero. The result describes the first text: 13 against 12 is greater.
TEST(CompareNumberTextsTest, ComparesTheDigitsAsNumbers) {
    const std::vector<CompareCase> cases = {
        {"12", "12", kNumberEqual},
        {"012", "12", kNumberEqual},
        {"a1", "01", kNumberEqual},
        {"", "0", kNumberEqual},
        {"", "000", kNumberEqual},
        {"x", "", kNumberEqual},
        {"1 2", "12", kNumberEqual},
        {"13", "12", kNumberGreater},
        {"9", "10", kNumberSmaller},
        {"100", "099", kNumberGreater},
        {"", "1", kNumberSmaller},
        // Longer than any machine integer.
        {"123456789012345678901234567890", "123456789012345678901234567891", kNumberSmaller},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(CompareNumberTexts(c.a, c.b), c.result) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

TEST(KeepDigitsTest, RemovesAllButDigits) {
    // In CP1251 the Cyrillic letter is one high byte, which must not pass for a digit.
    std::string text = Cp1251("7.07.1999г -x");
    KeepDigits(text);
    EXPECT_EQ(text, "7071999");
}

}  // namespace
}  // namespace pko
