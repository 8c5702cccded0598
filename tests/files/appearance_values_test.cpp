/*
 * Checks the plain values behind the appearance settings: a stored colour split into bar positions
 * and joined again, the record built from stored weights and a colour, and which command numbers
 * carry no weight.
 */
#include <gtest/gtest.h>

#include "files/appearance_menu.h"
#include "files/color_dialog_state.h"
#include "files/form_appearance_of.h"

namespace pko {
namespace {

// Red 0x11, green 0x22, blue 0x33.
constexpr std::uint32_t kStoredColor = 0x00332211u;

TEST(ColorDialogState, BarsStartAtTheStoredColourAndGiveItBack) {
    const ColorDialogState state = ColorDialogState::FromTextColor(kStoredColor);
    // The state lists blue first, so the low byte 0x11, red, comes last.
    EXPECT_EQ(state, (ColorDialogState{0x33, 0x22, 0x11}));
    EXPECT_EQ(state.ToTextColor(), kStoredColor);
    // The top byte is no channel.
    EXPECT_EQ(ColorDialogState::FromTextColor(0xFF332211u), state);
}

TEST(ColorDialogState, PositionsOutsideTheBarsAreCut) {
    // Blue -5, green 300, red 200.
    EXPECT_EQ((ColorDialogState{-5, 300, 200}).ToTextColor(), 0x0000FFC8u);
}

TEST(ToFormAppearance, TakesTheWeightsAndTheColourChannels) {
    const FormAppearance appearance = ToFormAppearance({700, 1000, kStoredColor, 0xFFFFFFFFu});
    EXPECT_EQ(appearance, (FormAppearance{700, 1000, Color{0x11, 0x22, 0x33}}));
}

TEST(WeightChangeFor, OnlyTheSixWeightCommandsSetAWeight) {
    for (const int command : {0, 101, 210, 214, 220, 223, 225}) {
        EXPECT_FALSE(WeightChangeFor(command)) << command;
    }
}

}  // namespace
}  // namespace pko
