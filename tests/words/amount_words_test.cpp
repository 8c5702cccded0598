/*
 * Checks how amounts are spelled in Russian words, at two levels. SpellNumber turns a string of
 * digits into words with a blank before and after them. AmountWords takes a whole amount, replaces
 * it in place with the words of its rubles and returns a code; a refused amount keeps its text.
 * Expected texts are written in UTF-8, and IsText converts them to CP1251 before comparing.
 */
#include "words/amount_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_text.h"

namespace pko {
namespace {

struct SpellCase {
    std::string digits;
    std::string words;  // UTF-8, with the spaces the result carries
};

// Fifteen digits are the longest number spelled, five groups of three up to the trillions. Both
// constants must stand above kHardWords, which copies them: variables of one source file are
// initialised in the order of their definitions.
const std::string kFifteenNines(15, '9');
const std::string kFifteenNinesWords =
    " девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот"
    " девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто"
    " девять ";

// The hard words: teens, the feminine thousands, the genitive plurals of every group, groups
// of zeros, zero itself, the longest amounts, and every word of the tables once.
const std::vector<SpellCase> kHardWords = {
    {"", " "},
    {"0", " "},
    {"000", " "},
    {"1", " один "},
    {"2", " два "},
    {"5", " пять "},
    {"10", " десять "},
    {"11", " одиннадцать "},
    {"12", " двенадцать "},
    {"13", " тринадцать "},
    {"14", " четырнадцать "},
    {"15", " пятнадцать "},
    {"16", " шестнадцать "},
    {"17", " семнадцать "},
    {"18", " восемнадцать "},
    {"19", " девятнадцать "},
    {"21", " двадцать один "},
    {"40", " сорок "},
    {"100", " сто "},
    {"110", " сто десять "},
    {"1000", " одна тысяча "},
    {"1001", " одна тысяча один "},
    {"2000", " две тысячи "},
    {"4002", " четыре тысячи два "},
    {"5000", " пять тысяч "},
    {"11000", " одиннадцать тысяч "},
    {"16000", " шестнадцать тысяч "},
    {"21000", " двадцать одна тысяча "},
    {"22000", " двадцать две тысячи "},
    {"100000", " сто тысяч "},
    {"101000", " сто одна тысяча "},
    {"2000000", " два миллиона "},
    {"5000000", " пять миллионов "},
    {"12000000", " двенадцать миллионов "},
    {"21000000", " двадцать один миллион "},
    {"1000001", " один миллион один "},
    {"1000000000", " один миллиард "},
    {"3000000000", " три миллиарда "},
    {"700000000000", " семьсот миллиардов "},
    {"1000000000000", " один триллион "},
    {"24000000000000", " двадцать четыре триллиона "},
    {"111000000000000", " сто одиннадцать триллионов "},
    {"000123", " сто двадцать три "},
    // Every hundreds, tens and units word at least once.
    {"123456789",
     " сто двадцать три миллиона четыреста пятьдесят шесть тысяч семьсот восемьдесят девять "},
    {"987654321",
     " девятьсот восемьдесят семь миллионов шестьсот пятьдесят четыре тысячи триста двадцать"
     " один "},
    {"234567", " двести тридцать четыре тысячи пятьсот шестьдесят семь "},
    {"976", " девятьсот семьдесят шесть "},
    {kFifteenNines, kFifteenNinesWords},
    {"888888888888888",
     " восемьсот восемьдесят восемь триллионов восемьсот восемьдесят восемь миллиардов"
     " восемьсот восемьдесят восемь миллионов восемьсот восемьдесят восемь тысяч восемьсот"
     " восемьдесят восемь "},
};

// Blanks are part of the comparison, so a doubled or lost one between groups fails. The thousands
// differ from the other groups in gender: 21000 needs the feminine "одна", 21000000 the masculine
// "один".
TEST(SpellNumberTest, HardWords) {
    for (const SpellCase& c : kHardWords) {
        EXPECT_THAT(SpellNumber(c.digits), IsText(c.words)) << "digits " << c.digits;
    }
}

TEST(SpellNumberTest, NeverReadsPastFifteenDigitsOrOutsideTheTables) {
    // Sixteen digits: the leading 1 falls outside the five groups and only the closing 2 is
    // spelled. In the next check the x adds no word but holds its place, so the 1 still counts as
    // a hundred.
    EXPECT_THAT(SpellNumber("1000000000000002"), IsText(" два "));
    EXPECT_THAT(SpellNumber("1x2"), IsText(" сто два "));
}

struct AmountCase {
    std::string amount;
    std::uint8_t code;
    std::string after;  // UTF-8; the amount itself when it is refused
};

// The kopecks are checked but not spelled, so 12.50 and 12. give the same words. The limit of
// fifteen digits holds for each side of the point separately, and when both sides exceed it the
// code for the rubles is returned.
TEST(AmountWordsTest, SpellsTheRublesOrLeavesTheAmount) {
    const std::string sixteen(16, '1');
    const std::vector<AmountCase> cases = {
        {"12.50", kAmountSpelled, " двенадцать "},
        {"12.", kAmountSpelled, " двенадцать "},
        {".50", kAmountSpelled, " "},
        {"", kAmountSpelled, " "},
        {kFifteenNines + "." + kFifteenNines, kAmountSpelled, kFifteenNinesWords},
        {"1.2.3", kAmountNotANumber, "1.2.3"},
        {"12a", kAmountNotANumber, "12a"},
        {"-5", kAmountNotANumber, "-5"},
        {"1 000", kAmountNotANumber, "1 000"},
        {sixteen, kRublesTooLong, sixteen},
        {sixteen + "." + sixteen, kRublesTooLong, sixteen + "." + sixteen},
        {"5." + sixteen, kKopecksTooLong, "5." + sixteen},
    };
    for (const AmountCase& c : cases) {
        // AmountWords rewrites its argument, so it gets a copy.
        std::string amount = c.amount;
        EXPECT_EQ(AmountWords(amount), c.code) << "amount " << c.amount;
        EXPECT_THAT(amount, IsText(c.after)) << "amount " << c.amount;
    }
}

}  // namespace
}  // namespace pko
