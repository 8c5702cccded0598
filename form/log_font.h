#pragma once

#include <cstdint>
#include <string>

#include "form/form_scale.h"

namespace pko {

// A logical font request, the way the blank describes its fonts: a positive height asks
// for that cell height (ascent + descent) and a positive width for that average character
// width, both in device units. A weight of 0 means the normal weight; other weights (1 to
// 1000) are passed through unchanged. Escapement is in tenths of a degree counter-clockwise.
// A default-constructed LogFont stands for the device's own default font.
struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr char kFormFaceName[] = "Courier New Cyr";
inline constexpr std::uint8_t kTrueTypePrecision = 4;

// The font of a text group whose nominal cell is cellHeight x charWidth fine units, on the
// device of `scale`: both sizes scale with the resolution rounded up to a multiple of the
// scale's font step. Weight and escapement are left 0 for the caller to set. Throws as the
// FormScale conversions do.
LogFont MakeFormFont(std::int32_t cellHeight, std::int32_t charWidth, const FormScale& scale);

}  // namespace pko
