#pragma once

#include <array>

namespace pko {

// Each CP1251 byte as its small letter where it is a capital (Latin and Cyrillic), any other
// byte as it is. Both sides of a case-blind comparison of payer texts fold through it, so
// they agree.
const std::array<char, 256>& Cp1251LowerCase();

}  // namespace pko
