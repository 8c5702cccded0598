#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "form/form_scale.h"
#include "form/log_font.h"

namespace pko {

// The fonts of the blank: every text on it belongs to one of these groups.
enum class TextGroup : std::uint8_t {
    kTitle,    // the two titles
    kCutLine,  // the cut-line caption, running upwards
    kNote,     // the approval note at the top
    kHint,     // small hints under the lines
    kHeader,   // table headings and the receipt's subtitle
    kLabel,    // the labels of the lines
    kField,    // the field values
};

// Where a group's weight comes from.
enum class GroupWeight : std::uint8_t {
    kDefault,  // 0: the normal weight, whatever the settings
    kTitle,    // always 800
    kSetting,  // the appearance setting the caller passes (the blank's or the text's weight)
};

struct TextGroupFont {
    TextGroup group;
    std::int32_t cellHeight;  // nominal, fine units
    std::int32_t charWidth;   // nominal, fine units
    GroupWeight weight;
    std::int32_t escapement;  // tenths of a degree
};

inline constexpr std::int32_t kTitleWeight = 800;
inline constexpr std::int32_t kUpwardsEscapement = 900;

inline constexpr std::array<TextGroupFont, 7> kTextGroupFonts{{
    {TextGroup::kTitle, 26, 12, GroupWeight::kTitle, 0},
    {TextGroup::kCutLine, 16, 12, GroupWeight::kDefault, kUpwardsEscapement},
    {TextGroup::kNote, 16, 8, GroupWeight::kSetting, 0},
    {TextGroup::kHint, 16, 9, GroupWeight::kDefault, 0},
    {TextGroup::kHeader, 20, 9, GroupWeight::kSetting, 0},
    {TextGroup::kLabel, 22, 10, GroupWeight::kSetting, 0},
    {TextGroup::kField, 24, 13, GroupWeight::kSetting, 0},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kTextGroupFonts.size(); ++i) {
            if (static_cast<std::size_t>(kTextGroupFonts[i].group) != i) return false;
        }
        return true;
    }(),
    "kTextGroupFonts is indexed by TextGroup");

// The group's font on the device of `scale`. `settingWeight` is used by the groups whose
// weight follows a setting (pass 0 for the normal weight) and ignored by the others.
LogFont MakeTextGroupFont(TextGroup group, const FormScale& scale, std::int32_t settingWeight);

}  // namespace pko
