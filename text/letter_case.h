#pragma once

namespace pko {

// The small letter of a capital CP1251 holds (Latin and Cyrillic); any other character as it
// is. Both sides of a case-blind comparison of payer texts fold through it, so they agree.
constexpr char32_t LowerCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
    if (c >= U'А' && c <= U'Я') return c + (U'а' - U'А');
    if (c >= U'Ѐ' && c <= U'Џ') return c + (U'ѐ' - U'Ѐ');
    if (c == U'Ґ') return U'ґ';
    return c;
}

}  // namespace pko
