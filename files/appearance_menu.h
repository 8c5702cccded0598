#pragma once

#include <cstdint>
#include <optional>

#include "files/appearance_settings.h"

namespace pko {

// The "Настройки" commands that change the appearance, by their menu numbers.
enum class AppearanceCommand : int {
    kBlankBold = 211,      // "Шрифт бланка" → "Жирный"
    kBlankThin = 212,      // "Шрифт бланка" → "Тонкий"
    kBlankSemibold = 213,  // "Шрифт бланка" → "Полужирный"
    kTextBold = 221,       // "Шрифт документа" → "Жирный"
    kTextThin = 222,       // "Шрифт документа" → "Тонкий"
    kTextColor = 223,      // "Шрифт документа" → "Цвет"
    kTextSemibold = 224,   // "Шрифт документа" → "Полужирный"
};

// What a weight command sets: which weight, to what.
struct WeightChange {
    std::int16_t AppearanceSettings::*weight;
    std::int16_t value;
};

// The change menu command `command` makes, or nullopt when it sets no weight.
std::optional<WeightChange> WeightChangeFor(int command);

}  // namespace pko
