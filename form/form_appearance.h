#pragma once

#include <cstdint>

#include "form/canvas.h"

namespace pko {

// The appearance values the pictures of the order use, as plain numbers: font weights 0
// (normal) or 1..1000, and the entered text's colour.
struct FormAppearance {
    std::int32_t blankWeight = 0;  // the blank's captions
    std::int32_t textWeight = 0;   // the entered text, on the screen only
    Color textColor = kBlack;

    friend bool operator==(const FormAppearance&, const FormAppearance&) = default;
};

}  // namespace pko
