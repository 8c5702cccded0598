#pragma once

#include <cstdint>

namespace pko {

// The three bars of the colour dialog, as its transfer record: the positions it shows on
// opening and, after "Выбрать", the ones chosen. Each is 0..255.
struct ColorDialogState {
    static constexpr std::int16_t kLowest = 0;
    static constexpr std::int16_t kHighest = 255;

    std::int16_t blue = 0;   // bar 301
    std::int16_t green = 0;  // bar 302
    std::int16_t red = 0;    // bar 303

    // The bars at the stored text colour (red in the low byte, then green, then blue), so
    // that choosing without moving a bar keeps it.
    static ColorDialogState FromTextColor(std::uint32_t textColor);
    // The text colour the positions give, each cut to 0..255.
    std::uint32_t ToTextColor() const;

    friend bool operator==(const ColorDialogState&, const ColorDialogState&) = default;
};

}  // namespace pko
