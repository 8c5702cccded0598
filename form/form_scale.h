#pragma once

#include <cstdint>

namespace pko {

// What a print command takes from the printer before printing: its resolution.
struct PrinterMetrics {
    std::uint16_t dotsPerInchX = 0;
    std::uint16_t dotsPerInchY = 0;
};

// Turns the blank's form units (rules, captions) and fine units (field values, the field
// map; half a form unit) into device units. A plain value of six numbers; see Screen(),
// Boxes() and Printer() for the scales the program uses.
//
// Every conversion multiplies in signed 32-bit arithmetic, left to right, and divides once,
// last, truncating toward zero. Results stay 32-bit, so a high-resolution printer gives
// large coordinates rather than an error. A product that leaves 32 bits throws
// std::overflow_error and a zero divisor throws std::domain_error; neither can happen with
// the scales below and coordinates of the blank.
struct FormScale {
    std::int32_t multiplier = 0;  // device units per form unit at the base resolution
    std::int32_t resX = 0;        // device resolution along x
    std::int32_t resY = 0;        // device resolution along y
    std::int32_t fontStep = 0;    // font sizes round the resolution up to a multiple of this
    std::int32_t baseX = 0;       // base resolution along x
    std::int32_t baseY = 0;       // base resolution along y

    // One fine unit is one pixel, one form unit two pixels, whatever the display.
    static constexpr FormScale Screen() { return {2, 300, 300, 1, 300, 300}; }

    // The screen scale with multiplier 1, under which the field boxes' fine-unit points map
    // one to one onto pixels.
    static constexpr FormScale Boxes() { return {1, 300, 300, 1, 300, 300}; }

    // One form unit is 1/75 inch on paper. The font step is 1/6 inch in dots along y (50 at
    // 300 dpi), to the nearest dot and at least one, so the fonts scale with the resolution
    // alone, whatever the machine's default font.
    static FormScale Printer(const PrinterMetrics& metrics);

    std::int32_t FormX(std::int32_t x) const;
    std::int32_t FormY(std::int32_t y) const;
    std::int32_t FineX(std::int32_t x) const;
    std::int32_t FineY(std::int32_t y) const;

    // `dots` dots of the base resolution (the 300-dpi printer the blank was drawn for) in
    // device units along x or y, rounded to the nearest unit and never below one: the
    // thickness of a rule, the same on paper at any resolution and in pixels on the screen.
    std::int32_t DotsX(std::int32_t dots) const;
    std::int32_t DotsY(std::int32_t dots) const;

    friend bool operator==(const FormScale&, const FormScale&) = default;
};

}  // namespace pko
