#pragma once

#include <optional>

namespace pko {

// The top-left corner, in screen pixels of the form, of the part of the blank that a "Поля"
// command brings into view: its labels, its rules and the places of its fields.
struct FormArea {
    int left = 0;
    int top = 0;

    friend bool operator==(const FormArea&, const FormArea&) = default;
};

// How far in from the viewport's top-left corner the area's corner is shown, so that the
// area does not stick to the window's edge.
inline constexpr int kFormAreaMargin = 10;

// The area shown by the "Поля" command `command`, or no value for any other number.
std::optional<FormArea> FormAreaFor(int command);

}  // namespace pko
