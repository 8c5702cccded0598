/*
 * Builds a text group's font by scaling the nominal cell in its kTextGroupFonts entry to the
 * device, then applying the weight and escapement that the entry asks for.
 */
#include "form/text_groups.h"

namespace pko {

LogFont MakeTextGroupFont(TextGroup group, const FormScale& scale, std::int32_t settingWeight) {
    const TextGroupFont& groupFont = kTextGroupFonts[static_cast<std::size_t>(group)];
    LogFont font = MakeFormFont(groupFont.cellHeight, groupFont.charWidth, scale);
    switch (groupFont.weight) {
        case GroupWeight::kDefault:
            // The weight stays as MakeFormFont left it.
            break;
        case GroupWeight::kTitle:
            font.weight = kTitleWeight;
            break;
        case GroupWeight::kSetting:
            font.weight = settingWeight;
            break;
    }
    font.escapement = groupFont.escapement;
    return font;
}

}  // namespace pko
