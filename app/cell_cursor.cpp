/*
 * Turns menu commands and arrow keys into view positions. A command looks up a fixed cell and
 * scroll offset; an arrow key moves the cell first and scrolls only once the cell is near the
 * edge. Cell and offset belong to the caller and must be kept together between calls, since the
 * cell decides what the next key does.
 */
#include "app/cell_cursor.h"

#include <algorithm>

#include "app/commands.h"

namespace pko {
namespace {

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 24;
constexpr int kHorizontalLimit = 600;
constexpr int kVerticalLimit = 1800;

constexpr struct {
    int command;
    FormArea area;
} kFormAreas[] = {
    {kShowDocNumberCommand, {{3, 3}, {440, 230}}},   // "№ документа"
    {kShowAmountCommand, {{3, 3}, {480, 360}}},      // "Сумма"
    {kShowOrganisationCommand, {{3, 3}, {0, 130}}},  // "Предприятие"
    {kShowPayerCommand, {{3, 3}, {100, 400}}},       // "Принято от.."
    {kShowBasisCommand, {{3, 3}, {100, 420}}},       // "Основание"
    {kShowAttachmentCommand, {{3, 3}, {100, 600}}},  // "Приложение"
    {kShowDateCommand, {{24, 6}, {600, 230}}},       // "Дата"
};

// Moves `value` back by `step`, stopping at 0.
int StepBack(int value, int step) { return value > 0 ? std::max(0, value - step) : value; }

}  // namespace

std::optional<FormArea> FormAreaFor(int command) {
    for (const auto& entry : kFormAreas) {
        if (entry.command == command) return entry.area;
    }
    return std::nullopt;
}

void ScrollByKey(ArrowKey key, int width, int height, CellCursor& cursor, ViewPosition& position) {
    switch (key) {
        case ArrowKey::kRight:
            // In the last column the key does nothing at all, not even scroll.
            if (cursor.column >= CellCursor::kColumns) return;
            // For a width of 800 the view has 80 columns: the cell advances up to column 77, and
            // from there the view scrolls.
            if (cursor.column + 3 < width / kCellWidth) {
                ++cursor.column;
            } else if (position.horizontal < kHorizontalLimit) {
                position.horizontal += kCellWidth;
            }
            return;
        case ArrowKey::kLeft:
            // Going back, the cell must first walk to column 1 before the view follows.
            if (cursor.column > 1) {
                --cursor.column;
            } else {
                position.horizontal = StepBack(position.horizontal, kCellWidth);
            }
            return;
        case ArrowKey::kDown:
            if (cursor.row >= CellCursor::kRows) return;
            // The margin is four rows here: a height of 600 gives 25 rows, so the cell stops at
            // row 21.
            if (cursor.row + 4 < height / kCellHeight) {
                ++cursor.row;
            } else if (position.vertical < kVerticalLimit) {
                position.vertical += kCellHeight;
            }
            return;
        case ArrowKey::kUp:
            if (cursor.row > 1) {
                --cursor.row;
            } else {
                // The clamp matters because command offsets need not be multiples of 24: from 230
                // nine steps reach 14, and the tenth gives 0.
                position.vertical = StepBack(position.vertical, kCellHeight);
            }
            return;
    }
}

}  // namespace pko
