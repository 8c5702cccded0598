/*
 * Builds the folding table once, on the first call: each byte goes to Unicode, is lowered there
 * and returns to CP1251, or stays itself if that fails.
 */
#include "text/letter_case.h"

#include <cstddef>

#include "text/cp1251_table.h"

namespace pko {
namespace {

constexpr char32_t LowerCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
    if (c >= U'А' && c <= U'Я') return c + (U'а' - U'А');
    // These capitals lie 80 places before their small letters, not 32: Ё, U+0401, gives U+0451.
    if (c >= U'Ѐ' && c <= U'Џ') return c + (U'ѐ' - U'Ѐ');
    if (c == U'Ґ') return U'ґ';
    return c;
}

}  // namespace

const std::array<char, 256>& Cp1251LowerCase() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> lower{};
        for (std::size_t b = 0; b < lower.size(); ++b) {
            const char byte = static_cast<char>(b);
            lower[b] = UnicodeToCp1251(LowerCase(Cp1251ToUnicode(byte))).value_or(byte);
        }
        return lower;
    }();
    return table;
}

}  // namespace pko
