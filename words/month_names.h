#pragma once

#include "words/word_table.h"

namespace pko {

// The months in the genitive, as a written date needs them (15 марта 2000), indexed 1 to 12;
// CP1251, lower case.
inline constexpr WordTable MonthNames({
    "",
    "января",
    "февраля",
    "марта",
    "апреля",
    "мая",
    "июня",
    "июля",
    "августа",
    "сентября",
    "октября",
    "ноября",
    "декабря",
});

}  // namespace pko
