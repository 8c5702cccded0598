#include "words/break_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_text.h"
#include "words/remove_char.h"

namespace pko {
namespace {

struct BreakCase {
    std::string text;
    std::uint8_t width;
    std::string head;
    std::string tail;
};

TEST(BreakLineTest, BreaksAtTheLastSpaceBeforeTheWidthOrCutsALongWord) {
    const std::vector<BreakCase> cases = {
        {"", 30, "", ""},
        {"two words ", 30, "two words ", ""},
        // A text that fits before the width stays whole, inner blanks or not: width - 2 and
        // width - 1 characters do, width characters break.
        {"two words", 30, "two words", ""},
        {"ab cdefghi", 12, "ab cdefghi", ""},
        {"ab cdefghij", 12, "ab cdefghij", ""},
        {"ab cdefghijk", 12, "ab ", "cdefghijk"},
        {"abcdefghijkl", 12, "abcdefghijk", "l"},
        {"one two three", 9, "one two ", "three"},
        // A space at the width itself is past the line: the head holds width - 1 characters.
        {"abcd efg", 5, "abcd", " efg"},
        {"abcde fg", 6, "abcde", " fg"},
        {"Internationalization Ltd", 20, "Internationalizatio", "n Ltd"},
        {"word", 20, "word", ""},
        {"word", 1, "", "word"},
        {"word", 0, "", "word"},
    };
    for (const BreakCase& c : cases) {
        std::string head = c.text;
        std::string tail = "old";
        BreakLine(head, tail, c.width);
        EXPECT_EQ(head, c.head) << '"' << c.text << "\" at width " << int{c.width};
        EXPECT_EQ(tail, c.tail) << '"' << c.text << "\" at width " << int{c.width};
    }
}

// The payer and basis lines of the receipt: a name that fits its line is not split.
TEST(BreakLineTest, APayerThatFitsTheReceiptLineStaysWhole) {
    std::string head = Cp1251("ООО Ромашка");
    std::string tail = "old";
    BreakLine(head, tail, 20);
    EXPECT_THAT(head, IsText("ООО Ромашка"));
    EXPECT_EQ(tail, "");

    head = Cp1251("ООО Ромашка и партнёры по торговле");
    BreakLine(head, tail, 20);
    EXPECT_THAT(head, IsText("ООО Ромашка и "));
    EXPECT_THAT(tail, IsText("партнёры по торговле"));
}

TEST(RemoveCharTest, RemovesEveryOccurrenceAndKeepsTheOrder) {
    std::string text = " 1 234 567 ,89 ";
    RemoveChar(text, ' ');
    EXPECT_EQ(text, "1234567,89");
    RemoveChar(text, 'x');
    EXPECT_EQ(text, "1234567,89");
}

}  // namespace
}  // namespace pko
