/*
 * Checks a bounded string: over-long assignments are cut, clearing leaves it ready for reuse, and
 * NUL or high bytes are kept.
 */
#include "text/fixed_string.h"

#include <gtest/gtest.h>

namespace pko {
namespace {

TEST(FixedStringTest, AssignmentCutsToCapacity) {
    FixedString<15> field;
    field = std::string(40, 'x');
    EXPECT_EQ(field.Length(), 15u);
    EXPECT_EQ(field.View(), std::string(15, 'x'));

    field = "abc";
    EXPECT_EQ(field.View(), "abc");
    field = "";
    EXPECT_TRUE(field.Empty());
}

TEST(FixedStringTest, ClearEmptiesTheValueOnly) {
    FixedString<4> field("abcd");
    field.Clear();
    EXPECT_TRUE(field.Empty());
    EXPECT_EQ(field.View(), "");
    field = "xy";
    EXPECT_EQ(field.View(), "xy");
}

TEST(FixedStringTest, HoldsEmbeddedNulsAndHighBytes) {
    // The explicit length 3 keeps the NUL, where construction from the bare literal would stop.
    const std::string value("\xC0\0\xFF", 3);
    FixedString<255> field(value);
    EXPECT_EQ(field.View(), value);
}

}  // namespace
}  // namespace pko
