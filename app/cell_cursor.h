#pragma once

#include <cstdint>
#include <optional>

namespace pko {

// A cell of a grid 10 x 24 fine units over the view; it is never drawn. It decides when the
// arrow keys move only the cell and when they scroll the view.
struct CellCursor {
    static constexpr std::uint16_t kColumns = 115;
    static constexpr std::uint16_t kRows = 100;

    std::uint16_t column = 1;
    std::uint16_t row = 1;

    friend bool operator==(const CellCursor&, const CellCursor&) = default;
};

struct ViewPosition {
    int horizontal = 0;
    int vertical = 0;

    friend bool operator==(const ViewPosition&, const ViewPosition&) = default;
};

// Where the view goes for a "Поля" command (241, 242, 244 to 248), or no value for
// any other number.
struct FormArea {
    CellCursor cursor;
    ViewPosition position;
};
std::optional<FormArea> FormAreaFor(int command);

enum class ArrowKey { kLeft, kRight, kUp, kDown };

// One arrow key over a viewport `width` x `height` pixels: the cell moves while it stays well
// inside the view; at the view's edge the position moves instead, by one cell (10 across, 24
// down), up to 600 across and 1800 down and never below 0. Changes `cursor` and `position`.
void ScrollByKey(ArrowKey key, int width, int height, CellCursor& cursor, ViewPosition& position);

}  // namespace pko
