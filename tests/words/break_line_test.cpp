#include "words/break_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {"two words", 30, "two ", "words"},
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

TEST(RemoveCharTest, RemovesEveryOccurrenceAndKeepsTheOrder) {
    std::string text = " 1 234 567 ,89 ";
    RemoveChar(text, ' ');
    EXPECT_EQ(text, "1234567,89");
    RemoveChar(text, 'x');
    EXPECT_EQ(text, "1234567,89");
}

}  // namespace
}  // namespace pko
