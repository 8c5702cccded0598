#include "words/amount_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cp1251_text.h"
#include "words/amount_words.h"
#include "words/typed_amount.h"
#include "words/typed_mistakes.h"
#include "words/vat_text.h"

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
    // One digit after the separator is tenths, whichever separator it is.
    {"12,5", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12.5", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12р5", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"0,5", "0", "50", "", "", "", "", ""},
    {"12р50", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12=50", "12", "50", "двенадцать ", "", "двенадцать ", "", ""},
    {"12.", "12", "", "двенадцать ", "", "двенадцать ", "", ""},
    // Mistakes are marked, and derived as they always were.
    {"-5", "", "5", "", "", "", "", ""},
    {"12,345", "12", "34", "двенадцать ", "", "двенадцать ", "", ""},
    {"1 234,56", "1234", "56", "одна тысяча двести тридцать четыре ", "",
     "одна тысяча двести тридцать ", "четыре ", ""},
    {"5 000 000-00", "5000000", "00", "пять миллионов ", "", "пять миллионов ", "", ""},
    // Words that do not fit: each line keeps the whole words it has room for.
    {"1234567.89", "1234567", "89", "один миллион двести тридцать четыре тысячи пятьсот ",
     "шестьдесят семь ", "один миллион двести тридцать ", "четыре тысячи пятьсот ", "шестьдесят "},
    {"999999999999999", "99999999999999", "00", "девятьсот девяносто девять триллионов девятьсот ",
     "девяносто девять миллиардов девятьсот ", "девятьсот девяносто девять ",
     "триллионов девятьсот ", "девяносто "},
    // On the receipt lines' boundaries: 29 characters fill the first line, a word whose
    // closing blank would be the 30th goes to the second; the second line full; the third
    // takes 13 characters, the blank after its last word being the 14th.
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

// The form, the journal (TypedAmountInKopecks), VAT and the marks read an amount alike.
TEST(ApplyAmountTextTest, TheFormTheJournalVatAndTheMarksReadTheAmountAlike) {
    const struct {
        std::string typed;
        std::string kopecksShown;
        std::optional<std::int64_t> kopecks;
        std::string writtenInFull;  // what VAT must read it as; empty when it cannot
        bool marked;
    } cases[] = {
        {"12,5", "50", 1250, "12,50", false},
        {"12.5", "50", 1250, "12,50", false},
        {"12р5", "50", 1250, "12,50", false},
        {"0,5", "50", 50, "0,50", false},
        {"12,345", "34", std::nullopt, "", true},
        {"-5", "5", std::nullopt, "", true},
        {"0", "00", 0, "0,00", true},
        {"1.2.3", "2.", std::nullopt, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string typed = Cp1251(c.typed);
        OrderRecord record;
        ApplyAmountText(record, typed);
        EXPECT_EQ(record.kopecks, c.kopecksShown);
        EXPECT_EQ(record.receiptKopecks, c.kopecksShown);
        EXPECT_EQ(record.receiptWordsKopecks, c.kopecksShown);
        EXPECT_EQ(TypedAmountInKopecks(typed), c.kopecks);
        EXPECT_EQ(VatText(typed, {22}),
                  c.writtenInFull.empty() ? std::nullopt : VatText(c.writtenInFull, {22}));
        EXPECT_EQ(AmountMistake(typed).has_value(), c.marked);
    }
}

// The receipt's lines joined again, with the blank its last line's capacity may cut off.
std::string ReceiptWords(const OrderRecord& record) {
    std::string words = record.receiptWordsLine1.Str() + record.receiptWordsLine2.Str() +
                        record.receiptWordsLine3.Str();
    if (!words.empty() && words.back() != ' ') words += ' ';
    return words;
}

TEST(ApplyAmountTextTest, ReceiptLinesEndInWholeWordsAndWordsThatDoNotFitAreMarked) {
    const auto check = [](std::uint64_t rubles) {
        const std::string typed = std::to_string(rubles);
        OrderRecord record;
        ApplyAmountText(record, typed);
        const std::string words = SpellNumber(typed).substr(1);
        const std::string shown = ReceiptWords(record);
        const bool whole = shown == words;
        EXPECT_EQ(words.substr(0, shown.size()), shown) << typed << ": not whole words";
        EXPECT_EQ(AmountMistake(typed).has_value(), !whole) << typed;
        return whole;
    };
    // Below a million every amount fits.
    for (std::uint64_t rubles = 1; rubles < 1'000'000; rubles += rubles < 2000 ? 1 : 7) {
        if (!check(rubles)) {
            ADD_FAILURE() << rubles << " does not fit";
            break;
        }
    }
    // The largest that fit, filling the third line to its last character, and some that do
    // not.
    for (const std::uint64_t rubles : {1'000'000ull, 1'074'521ull, 7'000'711ull}) {
        EXPECT_TRUE(check(rubles)) << rubles;
    }
    for (const std::uint64_t rubles :
         {1'234'567ull, 1'777'777ull, 777'777'777ull, 999'999'999'999'999ull}) {
        EXPECT_FALSE(check(rubles)) << rubles;
    }
    EXPECT_EQ(AmountMistake("1 234 567,89"), "Сумма прописью не помещается в квитанцию");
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
