/*
 * Passes the weights on and splits the packed colour, so 0x0000FF becomes red 255, green 0, blue
 * 0.
 */
#include "files/form_appearance_of.h"

namespace pko {

FormAppearance ToFormAppearance(const AppearanceSettings& settings) {
    const auto channel = [&](int shift) {
        return static_cast<std::uint8_t>((settings.TextColor >> shift) & 0xFFu);
    };
    return {settings.BlankWeight, settings.TextWeight, Color{channel(0), channel(8), channel(16)}};
}

}  // namespace pko
