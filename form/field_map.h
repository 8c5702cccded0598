#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pko {

// Positions and sizes here are in fine units (half a form unit; one pixel on the screen).

// Where a field of the order is shown on the form. A place with x == 0 is empty: it has no
// field and every user of the map skips it.
struct FieldPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::uint8_t textLimit = 0;  // capacity of the field shown there, plus one

    friend bool operator==(const FieldPlace&, const FieldPlace&) = default;
};

struct FieldRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const FieldRect&, const FieldRect&) = default;
};

// The numbered places of the form's fields. The table is constant: the numbers and values
// never change during a run.
class FieldMap {
  public:
    static constexpr int kCount = 60;

    // Place `number` (1..60). Numbers without a field, and numbers outside 1..60, give an
    // all-zero place.
    static FieldPlace Place(int number);
};

// The record field shown at place `number`, as an index into OrderRecord (kOrderFieldLayout);
// no value for an empty place.
std::optional<std::size_t> FieldShownAt(int number);

// The rectangle x, y, x + width, y + height of place `number`; all zero for an empty place.
FieldRect FieldPlaceRect(int number);

// A place the user can click to type its field in an editor opened over it.
struct EditablePlace {
    std::uint16_t place = 0;  // number in FieldMap
    // Open region: a point is inside when left < x < right and top < y < bottom.
    FieldRect hit;
    std::int32_t editorX = 0;
    std::int32_t editorY = 0;
    std::int32_t editorWidth = 0;
    std::int32_t editorHeight = 0;
    // The editor's buffer size: it takes textLimit - 1 characters, a line break counting two.
    std::uint8_t textLimit = 0;
    std::uint8_t lines = 1;  // 1, or 2 for the two-line cells of the accounting row
    // The record field(s) typed there, as indices into OrderRecord (kOrderFieldLayout);
    // secondField only for two lines.
    std::size_t field = 0;
    std::optional<std::size_t> secondField;
};

// The 27 editable places in the order HitTest goes through them.
std::span<const EditablePlace> EditablePlaces();

// The editable place with FieldMap number `place`, or nullptr when that place is not editable.
const EditablePlace* FindEditablePlace(int place);

// The field being edited, as the window keeps it.
struct CurrentField {
    std::uint16_t place = 0;
    std::int32_t x = 0;  // the editor's rectangle
    std::int32_t y = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::uint8_t textLimit = 0;
    bool twoLines = false;
    bool active = false;  // a field is chosen and its editor is open

    friend bool operator==(const CurrentField&, const CurrentField&) = default;
};

// The CurrentField that edits `place` (active set).
CurrentField CurrentFieldOf(const EditablePlace& place);

// The editable place whose hit region holds the form point (x, y), as the CurrentField that
// edits it (active set). Where regions overlap (places 1 and 2), the later one in test order
// wins. No value when no region holds the point: the caller keeps its CurrentField.
std::optional<CurrentField> HitTest(std::int32_t x, std::int32_t y);

}  // namespace pko
