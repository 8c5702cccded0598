#include "words/amount_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_text.h"

namespace pko {
namespace {

// Texts in UTF-8; every words line but the third of the receipt keeps its closing space.
struct EntryCase {
    std::string typed;
    std::string rubles;
    std::string kopecks;
    std::string orderLine1;
    std::string orderLine2;
    std::string receiptLine1;
    std::string receiptLine2;
    std::string receiptLine3;
};

const std::vector<EntryCase> kEntries = {
    // No amount: nothing but blanks leaves the kopecks empty too.
    {"", "", "", "", "", "", "", ""},
    {"   ", "", "", "", "", "", "", ""},
    {"0", "0", "00", "", "", "", "", ""},
    {"12.50", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12,5", "12", "5", "двенадцать ", "", "двенадцать ", "", ""},
    {"12р50", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12=50", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12.", "12", "", "двенадцать ", "", "двенадцать ", "", ""},
    {"-5", "", "5", "", "", "", "", ""},
    {"1 234,56", "1234", "56", "одна тысяча двести тридцать четыре ", "",
     "одна тысяча двести тридцать ", "четыре ", ""},
    {"5 000 000-00", "5000000", "00", "пять миллионов ", "", "пять миллионов ", "", ""},
    {"1234567.89", "1234567", "89", "один миллион двести тридцать четыре тысячи пятьсот ",
     "шестьдесят семь ", "один миллион двести тридцать ", "четыре тысячи пятьсот ",
     "шестьдесят се"},
    {"999999999999999", "99999999999999", "00", "девятьсот девяносто девять триллионов девятьсот ",
     "девяносто девять миллиардов девятьсот девянос", "девятьсот девяносто девять ",
     "триллионов девятьсот ", "девяносто дев"},
    // On the receipt lines' boundaries: 29 characters fill the first line, a word whose
    // closing blank would be the 30th goes to the second; the second line full; the third
    // takes 13 characters, cutting a 14th off.
    {"484", "484", "00", "четыреста восемьдесят четыре ", "", "четыреста восемьдесят четыре ", "",
     ""},
    {"1064", "1064", "00", "одна тысяча шестьдесят четыре ", "", "одна тысяча шестьдесят ",
     "четыре ", ""},
    {"21484", "21484", "00", "двадцать одна тысяча четыреста восемьдесят четыре ", "",
     "двадцать одна тысяча ", "четыреста восемьдесят четыре ", ""},
    {"454919", "454919", "00", "четыреста пятьдесят четыре тысячи девятьсот ", "девятнадцать ",
     "четыреста пятьдесят четыре ", "тысячи девятьсот ", "девятнадцать "},
    {"1074521", "1074521", "00", "один миллион семьдесят четыре тысячи пятьсот ", "двадцать один ",
     "один миллион семьдесят ", "четыре тысячи пятьсот ", "двадцать один"},
    // Refused amounts: the digits are filled all the same, the words lines stay empty.
    {"1.2.3", "1", "2.", "", "", "", "", ""},
    {"1,2,3", "1", "2,", "", "", "", "", ""},
    {"12Р50", "12Р50", "00", "", "", "", "", ""},
    {"1234567890123456", "12345678901234", "00", "", "", "", "", ""},
};

TEST(ApplyAmountTextTest, FillsTheDigitsAndTheWordsLines) {
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        OrderRecord record;
        ApplyAmountText(record, Cp1251(c.typed));
        EXPECT_THAT(record.receiptRubles.View(), IsText(c.rubles));
        EXPECT_THAT(record.kopecks.View(), IsText(c.kopecks));
        EXPECT_THAT(record.receiptKopecks.View(), IsText(c.kopecks));
        EXPECT_THAT(record.receiptWordsKopecks.View(), IsText(c.kopecks));
        EXPECT_THAT(record.amountWordsLine1.View(), IsText(c.orderLine1));
        EXPECT_THAT(record.amountWordsLine2.View(), IsText(c.orderLine2));
        EXPECT_THAT(record.receiptWordsLine1.View(), IsText(c.receiptLine1));
        EXPECT_THAT(record.receiptWordsLine2.View(), IsText(c.receiptLine2));
        EXPECT_THAT(record.receiptWordsLine3.View(), IsText(c.receiptLine3));
    }
}

TEST(ApplyAmountTextTest, ARefusedAmountClearsTheWordsOfTheLastOne) {
    OrderRecord record;
    record.amountText = "1234567.89";
    record.payerName = "Payer";
    ApplyAmountText(record, "1234567.89");
    ApplyAmountText(record, "12a");

    EXPECT_EQ(record.receiptRubles, "12a");
    EXPECT_EQ(record.kopecks, "00");
    for (const std::string_view line :
         {record.amountWordsLine1.View(), record.amountWordsLine2.View(),
          record.receiptWordsLine1.View(), record.receiptWordsLine2.View(),
          record.receiptWordsLine3.View()}) {
        EXPECT_EQ(line, "");
    }
    // The typed amount is the editor's to store, and the rest of the order is not touched.
    EXPECT_EQ(record.amountText, "1234567.89");
    EXPECT_EQ(record.payerName, "Payer");
}

TEST(ApplyAmountTextTest, OnlyTheFirst255CharactersCount) {
    OrderRecord record;
    ApplyAmountText(record, "7" + std::string(254, ' ') + ",50");
    EXPECT_EQ(record.receiptRubles, "7");
    EXPECT_EQ(record.kopecks, "00");
    EXPECT_THAT(record.amountWordsLine1.View(), IsText("семь "));
}

}  // namespace
}  // namespace pko
