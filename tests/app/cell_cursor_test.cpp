/*
 * Checks how an arrow key either moves the cell cursor or scrolls the view. ScrollByKey changes
 * the cursor and the position it is given in place, so a test can feed it repeated presses or a
 * single one from a chosen state. Columns step the view by 10 and rows by 24.
 */
#include "app/cell_cursor.h"

#include <gtest/gtest.h>

namespace pko {
namespace {

TEST(ScrollByKey, RightArrowMovesTheCellUntilTheViewEdgeThenScrolls) {
    CellCursor cursor;
    ViewPosition position;
    // Reaching column 60 takes 59 presses from column 1; the next press leaves the cursor there
    // and scrolls instead.
    for (int press = 1; press <= 59; ++press) {
        ScrollByKey(ArrowKey::kRight, 632, 400, cursor, position);
    }
    EXPECT_EQ(cursor.column, 60);
    EXPECT_EQ(position, (ViewPosition{0, 0}));
    ScrollByKey(ArrowKey::kRight, 632, 400, cursor, position);
    EXPECT_EQ(cursor.column, 60);
    EXPECT_EQ(position, (ViewPosition{10, 0}));
}

TEST(ScrollByKey, EdgesAndLimits) {
    struct Case {
        const char* name;
        ArrowKey key;
        CellCursor cursor;
        ViewPosition position;
        CellCursor expectedCursor;
        ViewPosition expectedPosition;
    };
    // Cursors are {column, row} and positions {x, y}. Scrolling back is cut off at zero: from x 5
    // a step of 10 gives 0, while 35 gives 25. At column 115 or row 100 nothing moves, even with
    // the view still at its origin.
    const Case cases[] = {
        {"left at column 1 stops at 0", ArrowKey::kLeft, {1, 5}, {5, 0}, {1, 5}, {0, 0}},
        {"left at column 1 scrolls by 10", ArrowKey::kLeft, {1, 5}, {35, 0}, {1, 5}, {25, 0}},
        {"left inside moves the cell", ArrowKey::kLeft, {7, 5}, {35, 0}, {6, 5}, {35, 0}},
        {"up at row 1 stops at 0", ArrowKey::kUp, {4, 1}, {0, 20}, {4, 1}, {0, 0}},
        {"up at row 1 scrolls by 24", ArrowKey::kUp, {4, 1}, {0, 50}, {4, 1}, {0, 26}},
        {"down inside moves the cell", ArrowKey::kDown, {4, 15}, {0, 0}, {4, 16}, {0, 0}},
        {"down at the edge scrolls", ArrowKey::kDown, {4, 16}, {0, 0}, {4, 16}, {0, 24}},
        {"down stops scrolling at 1800", ArrowKey::kDown, {4, 16}, {0, 1800}, {4, 16}, {0, 1800}},
        {"right at the last column", ArrowKey::kRight, {115, 3}, {0, 0}, {115, 3}, {0, 0}},
        {"down at the last row", ArrowKey::kDown, {3, 100}, {0, 0}, {3, 100}, {0, 0}},
        {"right stops scrolling at 600", ArrowKey::kRight, {60, 3}, {600, 0}, {60, 3}, {600, 0}},
    };
    for (const Case& c : cases) {
        // Copies, because the call overwrites both and the table is const.
        CellCursor cursor = c.cursor;
        ViewPosition position = c.position;
        ScrollByKey(c.key, 632, 480, cursor, position);
        EXPECT_EQ(cursor, c.expectedCursor) << c.name;
        EXPECT_EQ(position, c.expectedPosition) << c.name;
    }
}

}  // namespace
}  // namespace pko
