/*
 * Checks how order numbers are read, continued and compared across a journal. JournalOf writes a
 * fresh folder of small orders and reads it back through ReadOrderJournal, so the number functions
 * see what a real folder would give them. Numbers are compared by value and within the year of the
 * order's date, while the width they were written in is kept for formatting the next one. Each
 * such journal also holds an unreadable file, which must neither count as a number nor receive a
 * mark.
 */
#include "journal/order_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "order/order_files.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

// The texts are stored as given, without conversion to CP1251, so "41/к" and "не дата" reach the
// file as UTF-8; they only need to be unreadable as a number and as a date.
struct Kept {
    const char* file;
    const char* number;
    const char* date;
};

// The journal of a folder holding `orders`, as the journal reads it.
OrderJournal JournalOf(const char* folder, const std::vector<Kept>& orders) {
    // Several tests use the folder "po", so it is emptied first; an order left from another test
    // would change the highest number and the gaps.
    fs::remove_all(folder);
    fs::create_directory(folder);
    for (const Kept& kept : orders) {
        OrderRecord order;
        order.docNumber = kept.number;
        order.docDate = kept.date;
        EXPECT_FALSE(WriteOrderFile(fs::path(folder) / kept.file, order));
    }
    // Even a journal built from no orders thus has one entry, without a number or a date.
    test::WriteFileBytes(fs::path(folder) / "short.zet", "not an order");
    std::string problem;
    return ReadOrderJournal(folder, problem);
}

TEST(OrderNumbersTest, TheHighestNumberOfAYearWithTheWidthItWasWrittenIn) {
    const OrderJournal journal = JournalOf("po", {{"a.zet", "17", "01.12.2026"},
                                                  {"b.zet", " 0099 ", "02.12.2026"},
                                                  {"c.zet", "18", "03.12.2026"},
                                                  {"d.zet", "41/к", "04.12.2026"},
                                                  {"e.zet", "500", "31.12.2025"},
                                                  {"f.zet", "700", "не дата"},
                                                  {"g.zet", "", "05.12.2026"},
                                                  {"h.zet", "7", "1.1.27"}});
    // For 2026 the numbers 17, 99 and 18 count, while "41/к", the empty number and the undated 700
    // do not. The highest is 99, written four digits wide, so the next is "0100". The year in
    // "1.1.27" is read as 2027, which gives 7 and then "8". A year without orders has no highest
    // number.
    const struct {
        int year;
        std::optional<std::string> next;
    } cases[] = {{2026, "0100"}, {2025, "501"}, {2027, "8"}, {2024, std::nullopt}};
    for (const auto& c : cases) {
        const std::optional<OrderNumber> highest = HighestNumberOfYear(journal, c.year);
        ASSERT_EQ(highest.has_value(), c.next.has_value()) << c.year;
        if (highest) {
            EXPECT_EQ(FormatOrderNumber(NumberAfter(*highest)), *c.next) << c.year;
        }
    }
    EXPECT_FALSE(HighestNumberOfYear(JournalOf("empty", {}), 2026));
}

TEST(OrderNumbersTest, NumbersAreReadOneWay) {
    // Blanks around a number are dropped but one inside refuses it, as do a letter, a sign or no
    // digits. The width counts digits with leading zeros: " 0099 " is 99 with width 4.
    const struct {
        const char* text;
        std::optional<std::uint64_t> value;
        std::size_t width;
    } cases[] = {{"18", 18, 2},
                 {" 0099 ", 99, 4},
                 {"41/к", std::nullopt, 0},
                 {"", std::nullopt, 0},
                 {"1 2", std::nullopt, 0},
                 {"-3", std::nullopt, 0},
                 {"999999999999999", 999999999999999, 15}};
    for (const auto& c : cases) {
        const std::optional<OrderNumber> number = ReadOrderNumber(c.text);
        ASSERT_EQ(number.has_value(), c.value.has_value()) << c.text;
        // A refused text has nothing more to compare, so the width 0 in those rows is never looked
        // at.
        if (!number) continue;
        EXPECT_EQ(number->value, *c.value) << c.text;
        EXPECT_EQ(number->width, c.width) << c.text;
    }
}

TEST(OrderNumbersTest, TheJournalMarksNumbersHeldTwiceAndNumbersSkipped) {
    // "18" and "018" are the same number, and the 18 of 2025 is no duplicate of them because each
    // year is numbered apart.
    const OrderJournal journal = JournalOf("po", {{"17.zet", "17", "01.12.2026"},
                                                  {"18.zet", "18", "02.12.2026"},
                                                  {"18 again.zet", "018", "03.12.2026"},
                                                  {"21.zet", "21", "04.12.2026"},
                                                  {"23.zet", "23", "05.12.2026"},
                                                  {"last year.zet", "18", "31.12.2025"},
                                                  {"first of 2025.zet", "1", "01.01.2025"}});
    const std::vector<std::string> marks = JournalNumberMarks(journal);
    ASSERT_EQ(marks.size(), journal.size());
    std::map<std::string, std::string> byFile;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        // The marks stand in the journal's order, which follows dates, so they are looked up by
        // file name.
        byFile[std::string(journal.FileName(i))] = marks[i];
    }
    // Nothing is reported missing before the lowest number of a year, though 2026 starts at 17
    // here.
    EXPECT_EQ(byFile["17.zet"], "");
    EXPECT_EQ(byFile["18.zet"], "№ 18 за 2026 год есть и в «18 again.zet»");
    EXPECT_EQ(byFile["18 again.zet"], "№ 18 за 2026 год есть и в «18.zet»");
    // A gap is marked on the order that follows it: after 18 comes 21, so 19 and 20 are listed one
    // by one. The long gap between 1 and 18 of 2025 is shortened to the range 2–17.
    EXPECT_EQ(byFile["21.zet"], "Пропущены № 19, 20 за 2026 год");
    EXPECT_EQ(byFile["23.zet"], "Пропущен № 22 за 2026 год");
    EXPECT_EQ(byFile["first of 2025.zet"], "");
    EXPECT_EQ(byFile["last year.zet"], "Пропущены № 2–17 за 2025 год");
    EXPECT_EQ(byFile["short.zet"], "");
}

TEST(OrderNumbersTest, TheFileWithANumberIsAnotherThanTheOneSavedTo) {
    const OrderJournal journal =
        JournalOf("po", {{"18.zet", "18", "02.12.2026"}, {"other.zet", "19", "02.12.2026"}});
    const OrderNumber eighteen{18, 2};
    ASSERT_TRUE(FileWithNumber(journal, eighteen, 2026));
    EXPECT_EQ(FileWithNumber(journal, eighteen, 2026)->filename(), "18.zet");
    // The last argument is the file being saved to, which is left out of the search, so saving an
    // order again does not find its own number taken. The journal holds "po/18.zet", and both an
    // absolute path and one with "./" must be recognised as that file.
    EXPECT_FALSE(FileWithNumber(journal, eighteen, 2026, fs::absolute("po/18.zet")));
    EXPECT_FALSE(FileWithNumber(journal, eighteen, 2026, "po/./18.zet"));
    EXPECT_FALSE(FileWithNumber(journal, eighteen, 2025));
    EXPECT_FALSE(FileWithNumber(journal, {20, 2}, 2026));
}

}  // namespace
}  // namespace pko
