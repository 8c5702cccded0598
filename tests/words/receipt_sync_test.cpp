/*
 * Checks how text typed into an order spreads to the fields derived from it, and how edited text
 * moves in and out of a record. SyncReceipt takes a record, a place number and the typed text in
 * CP1251, writes the derived fields and returns the places to redraw. It leaves the typed field
 * alone, so a caller has to store that text separately. StoreEditedText and EditedText are tested
 * as opposites: one splits text into the one or two fields an EditedFields value names, the other
 * joins them again. Each test builds its own records, so the order of the tests does not matter.
 */
#include "words/receipt_sync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cp1251_text.h"
#include "words/edited_text.h"

namespace pko {
namespace {

using testing::ElementsAreArray;

// The text comes back as the record's CP1251 bytes, so it may be compared directly only with ASCII
// text or with text already converted.
std::string_view Field(const OrderRecord& record, std::string_view name) {
    return record.FieldText(OrderFieldIndex(name));
}

// Texts in UTF-8. `expected` lists every field the call is to write, with its value.
struct SyncCase {
    int place;
    // Converted to CP1251 just before the call, since SyncReceipt works on CP1251 bytes; UTF-8
    // here keeps the failure messages readable.
    std::string typed;
    std::vector<std::pair<std::string, std::string>> expected;
    // Compared in order, so a change in the sequence of returned places fails the test even when
    // the set is the same.
    std::vector<int> redrawn;
};

TEST(SyncReceiptTest, DerivesTheReceiptCopiesOfTheTypedPlaceAndNamesThePlacesToRedraw) {
    // For "1 234,56" at place 17 the rubles lose their space and become "1234", while 56 goes to
    // three kopeck fields. The words wrap separately for each form: "четыре " still fits the
    // order's first line but moves to the receipt's second. A bare "5" as a date gives the day
    // alone, with a single space as month and year.
    const std::vector<SyncCase> cases = {
        {2,
         "ООО «Ромашка», г. Москва, Мира 1",
         {{"receiptOrgName", "ООО «Ромашка», г. Москва, Мира 1"}},
         {3}},
        {7, "1234567890123", {{"receiptDocNumber", "1234567890123"}}, {57}},
        {8,
         "15.06.2000",
         {{"receiptDay", "15"},
          {"receiptMonthYear", "июня 2000"},
          {"stampDay", "15"},
          {"stampMonthYear", "июня 2000"}},
         {58, 59, 46, 47}},
        {8,
         "5",
         {{"receiptDay", "5"},
          {"receiptMonthYear", " "},
          {"stampDay", "5"},
          {"stampMonthYear", " "}},
         {58, 59, 46, 47}},
        {17,
         "1 234,56",
         {{"receiptRubles", "1234"},
          {"kopecks", "56"},
          {"receiptKopecks", "56"},
          {"receiptWordsKopecks", "56"},
          {"amountWordsLine1", "одна тысяча двести тридцать четыре "},
          {"amountWordsLine2", ""},
          {"receiptWordsLine1", "одна тысяча двести тридцать "},
          {"receiptWordsLine2", "четыре "},
          {"receiptWordsLine3", ""}},
         {33, 34, 35, 36, 37, 38, 55, 56, 51}},
        // The second payer line takes the 30 characters after the first line's break.
        {24,
         "Иванов Константинович, директор ООО Заря",
         {{"receiptPayerLine1", "Иванов "},
          {"receiptPayerLine2", "Константинович, директор ООО З"}},
         {25, 26}},
        {39, "наличными", {{"receiptIncluding", "наличными"}}, {40}},
        {42, "Сидорова А.П.", {{"receiptChiefAccountant", "Сидорова А.П."}}, {49}},
        {43, "Кузнецова Е.В.", {{"receiptCashier", "Кузнецова Е.В."}}, {50}},
    };
    for (const SyncCase& c : cases) {
        OrderRecord record;
        const auto places = SyncReceipt(record, c.place, Cp1251(c.typed));
        EXPECT_THAT(std::vector<int>(places.begin(), places.end()), ElementsAreArray(c.redrawn))
            << "place " << c.place;
        // The expected record starts blank like the real one and gets only the listed fields, so a
        // field written by mistake shows up as a difference in the loop below.
        OrderRecord expected;
        for (const auto& [name, value] : c.expected) {
            expected.AssignField(OrderFieldIndex(name), Cp1251(value));
        }
        // Every other field, the typed one included, stays as it was.
        for (std::size_t index = 0; index < kOrderFieldCount; ++index) {
            // Both sides start as CP1251; the expected one is turned into UTF-8 because IsText
            // takes its argument in that encoding.
            EXPECT_THAT(std::string(record.FieldText(index)),
                        IsText(Cp1251ToUtf8(expected.FieldText(index))))
                << "place " << c.place << " \"" << c.typed << "\", field "
                << kOrderFieldLayout[index].name;
        }
    }
}

TEST(SyncReceiptTest, CopiesTheOrganisationAndNumberOnlyWhileTheyFitTheReceipt) {
    struct Threshold {
        int place;
        std::string copy;
        std::size_t longest;
    };
    for (const Threshold& t :
         {Threshold{2, "receiptOrgName", 32}, Threshold{7, "receiptDocNumber", 13}}) {
        // One record serves all lengths, so each call meets the copy left by the text one
        // character shorter.
        OrderRecord record;
        std::string typed;
        // Goes two characters past the limit: for place 2, lengths 33 and 34 must still leave the
        // first 32 characters in the copy, and one place is still returned for redrawing.
        for (std::size_t length = 1; length <= t.longest + 2; ++length) {
            // The letters cycle from 'b' at length 1, so neighbours differ and a shifted or
            // wrongly cut copy cannot pass as the right one.
            typed += static_cast<char>('a' + length % 26);
            EXPECT_THAT(SyncReceipt(record, t.place, typed), testing::SizeIs(1));
            EXPECT_EQ(Field(record, t.copy), typed.substr(0, t.longest)) << "length " << length;
        }
    }
}

TEST(SyncReceiptTest, BasisLinesJoinTheTypedLineWithTheStoredOther) {
    const std::string line1 = Cp1251("Оплата по договору поставки № 17 от 1 марта");
    const std::string line2 = Cp1251("за товары народного потребления, счёт-фактура № 9");
    // The two typed lines are wrapped as one text with a space between them: "марта " ends the
    // second piece and "за товары" opens the third. The final "9" has no room in the fourth piece
    // and is left out.
    const std::vector<std::string> wrapped = {"Оплата по договору ", "поставки № 17 от 1 марта ",
                                              "за товары народного ",
                                              "потребления, счёт-фактура № "};
    const auto basisLines = [](const OrderRecord& record) {
        return std::vector<std::string>{
            record.receiptBasisLine1.Str(), record.receiptBasisLine2.Str(),
            record.receiptBasisLine3.Str(), record.receiptBasisLine4.Str()};
    };

    // Only the line that is not being typed is stored. The other reaches SyncReceipt as an
    // argument, so both calls must arrive at the same four receipt lines.
    OrderRecord typingFirst;
    typingFirst.basisLine2 = line2;
    EXPECT_THAT(SyncReceipt(typingFirst, 27, line1), ElementsAreArray({29, 30, 31, 32}));
    OrderRecord typingSecond;
    typingSecond.basisLine1 = line1;
    EXPECT_THAT(SyncReceipt(typingSecond, 28, line2), ElementsAreArray({29, 30, 31, 32}));
    for (const OrderRecord* record : {&typingFirst, &typingSecond}) {
        const std::vector<std::string> lines = basisLines(*record);
        for (std::size_t k = 0; k < wrapped.size(); ++k)
            EXPECT_THAT(lines[k], IsText(wrapped[k])) << k;
    }
    // The typed line was used for wrapping but not stored, so its own field is still blank after
    // the call.
    EXPECT_TRUE(typingFirst.basisLine1.Empty());
    EXPECT_EQ(typingSecond.basisLine2, "");
}

TEST(SyncReceiptTest, PlacesWithoutCopiesChangeNothing) {
    // Places 25 and 51 are among those redrawn in the first test; typing into them must not set
    // off further copying. The typed text is a valid date, so a place wrongly handled like place 8
    // would change the record.
    for (const int place : {1, 3, 4, 9, 25, 51, 0, 61}) {
        OrderRecord record;
        EXPECT_TRUE(SyncReceipt(record, place, "12.03.2000").empty()) << place;
        // Comparing whole images catches a change in any field that the image holds, without
        // naming the fields.
        EXPECT_EQ(record.ToImage(), OrderRecord{}.ToImage()) << place;
    }
}

// Two fields make a two-line edit; nullopt in the second position, as in kPayer, makes a one-line
// edit.
const EditedFields kDebit{OrderFieldIndex("debitLine1"), OrderFieldIndex("debitLine2")};
const EditedFields kPayer{OrderFieldIndex("payerName"), std::nullopt};

TEST(EditedTextTest, StoresOneOrTwoLinesEachCutToItsField) {
    struct StoreCase {
        std::string typed;
        std::string line1;
        std::string line2;
    };
    const std::vector<StoreCase> cases = {
        {"", "", ""},
        {"\r\n", "", ""},
        {"1234567", "123456", ""},  // seven characters on the first line: six are kept
        {"50\r\n51", "50", "51"},
        {"50\r\n51\r\n52", "50", "51"},  // the third line is dropped
        {"\r\n5100000", "", "510000"},
        {"50\n51", "50\n51", ""},  // a bare LF is no line break
    };
    for (const StoreCase& c : cases) {
        OrderRecord record;
        // The old value shows that a text without a second line clears the second field instead of
        // leaving it: "1234567" must end with debitLine2 empty.
        record.debitLine2 = "old";
        StoreEditedText(record, kDebit, c.typed);
        EXPECT_EQ(record.debitLine1, c.line1) << c.typed;
        EXPECT_EQ(record.debitLine2, c.line2) << c.typed;
    }

    OrderRecord record;
    // Longer than the 42 characters payerName keeps, so the last eight must be dropped.
    const std::string payer(50, 'x');
    StoreEditedText(record, kPayer, payer);
    EXPECT_EQ(record.payerName, payer.substr(0, 42));
}

TEST(EditedTextTest, LoadsTheLinesJoinedByALineBreakAndStoresThemBackUnchanged) {
    OrderRecord record;
    // With two fields the line break is there even when both are empty, so the second line keeps
    // its position: "50" alone loads as "50\r\n". The single-field kPayer gets no break.
    EXPECT_EQ(EditedText(record, kDebit), "\r\n");
    record.debitLine1 = "50";
    EXPECT_EQ(EditedText(record, kDebit), "50\r\n");
    record.debitLine2 = "51.1";
    EXPECT_EQ(EditedText(record, kDebit), "50\r\n51.1");
    record.payerName = Cp1251("Иванов И.И.");
    EXPECT_THAT(EditedText(record, kPayer), IsText("Иванов И.И."));

    // Stores into a blank record, so equal fields at the end can only come from the loaded text:
    // "50\r\n51.1" has to split back into "50" and "51.1".
    OrderRecord stored;
    StoreEditedText(stored, kDebit, EditedText(record, kDebit));
    StoreEditedText(stored, kPayer, EditedText(record, kPayer));
    EXPECT_EQ(stored.debitLine1, record.debitLine1);
    EXPECT_EQ(stored.debitLine2, record.debitLine2);
    EXPECT_EQ(stored.payerName, record.payerName);
}

}  // namespace
}  // namespace pko
