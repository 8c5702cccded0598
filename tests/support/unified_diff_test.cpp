/*
 * Checks UnifiedDiff against exact texts in a table of cases: equal lists, lines inserted,
 * replaced and removed, and a list that is empty on either side. All cases use the default context
 * of 3, which the hunk headers depend on.
 */
#include "unified_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pko::test {
namespace {

std::vector<std::string> Lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("op " + std::to_string(i));
    return lines;
}

// The expected texts are what `diff -u` prints for the same two files, below its header.
TEST(UnifiedDiff, ShowsEachChangeOnceWithItsContext) {
    std::vector<std::string> inserted = Lines(20);
    inserted.insert(inserted.begin() + 10, "new");
    std::vector<std::string> changed = Lines(20);
    changed[0] = "first";
    changed[19] = "last";
    std::vector<std::string> close = Lines(20);
    close[5] = "a";
    close[11] = "b";
    std::vector<std::string> removed = Lines(20);
    // Takes out op 3 and op 4, leaving just two lines of context above.
    removed.erase(removed.begin() + 2, removed.begin() + 4);
    struct Case {
        const char* name;
        std::vector<std::string> expected;
        std::vector<std::string> actual;
        std::string diff;
    };
    const Case cases[] = {
        {"equal", Lines(20), Lines(20), ""},
        {"one inserted line, every later line shifted", Lines(20), inserted,
         "@@ -8,6 +8,7 @@\n op 8\n op 9\n op 10\n+new\n op 11\n op 12\n op 13\n"},
        {"changes apart, two hunks", Lines(20), changed,
         "@@ -1,4 +1,4 @@\n-op 1\n+first\n op 2\n op 3\n op 4\n"
         "@@ -17,4 +17,4 @@\n op 17\n op 18\n op 19\n-op 20\n+last\n"},
        {"changes six lines apart, one hunk", Lines(20), close,
         "@@ -3,13 +3,13 @@\n op 3\n op 4\n op 5\n-op 6\n+a\n op 7\n op 8\n op 9\n op 10\n"
         " op 11\n-op 12\n+b\n op 13\n op 14\n op 15\n"},
        {"lines taken out", Lines(20), removed,
         "@@ -1,7 +1,5 @@\n op 1\n op 2\n-op 3\n-op 4\n op 5\n op 6\n op 7\n"},
        {"all replaced", Lines(2), {"x"}, "@@ -1,2 +1 @@\n-op 1\n-op 2\n+x\n"},
        {"nothing drawn", Lines(2), {}, "@@ -1,2 +0,0 @@\n-op 1\n-op 2\n"},
        {"nothing expected", {}, Lines(1), "@@ -0,0 +1 @@\n+op 1\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnifiedDiff(c.expected, c.actual), c.diff) << c.name;
    }
}

}  // namespace
}  // namespace pko::test
