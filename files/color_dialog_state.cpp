/*
 * Splits a packed text colour into three bar positions and packs them again. The struct lists blue
 * first, while the colour holds blue in bits 16 to 23, so the shifts run 16, 8, 0.
 */
#include "files/color_dialog_state.h"

#include <algorithm>

namespace pko {
namespace {

std::int16_t Channel(std::uint32_t color, int shift) {
    return static_cast<std::int16_t>((color >> shift) & 0xFFu);
}

std::uint32_t Clamped(std::int16_t position) {
    // Keeps a position from spilling into the neighbouring channel: 300 becomes 255 and -5 becomes
    // 0.
    return static_cast<std::uint32_t>(
        std::clamp(position, ColorDialogState::kLowest, ColorDialogState::kHighest));
}

}  // namespace

ColorDialogState ColorDialogState::FromTextColor(std::uint32_t textColor) {
    return {Channel(textColor, 16), Channel(textColor, 8), Channel(textColor, 0)};
}

std::uint32_t ColorDialogState::ToTextColor() const {
    return Clamped(red) | (Clamped(green) << 8) | (Clamped(blue) << 16);
}

}  // namespace pko
