#include "form/text_groups.h"

namespace pko {

LogFont MakeTextGroupFont(TextGroup group, const FormScale& scale, std::int32_t settingWeight) {
    const TextGroupFont& spec = kTextGroupFonts[static_cast<std::size_t>(group)];
    LogFont font = MakeFormFont(spec.cellHeight, spec.charWidth, scale);
    switch (spec.weight) {
        case GroupWeight::kDefault:
            break;
        case GroupWeight::kTitle:
            font.weight = kTitleWeight;
            break;
        case GroupWeight::kSetting:
            font.weight = settingWeight;
            break;
    }
    font.escapement = spec.escapement;
    return font;
}

}  // namespace pko
