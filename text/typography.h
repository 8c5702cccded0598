#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pko {

// Typographic characters arrive with every pasted name, but the payer table's code page has
// none of them. They stand for plain ones, which replace them: « » „ “ ” become ", ‘ ’
// become ', – — become -, … becomes ... and a no-break space a blank.

// The plain form of `character`; empty when it is not one of those above. Known at compile
// time, so that converters can build their tables from it.
constexpr std::string_view PlainFormOf(char32_t character) {
    switch (character) {
        case U'«':
        case U'»':
        case U'„':
        case U'“':
        case U'”':
            return "\"";
        case U'‘':
        case U'’':
            return "'";
        case U'–':
        case U'—':
            return "-";
        case U'…':
            return "...";
        case U'\u00A0':
            return " ";
        default:
            return {};
    }
}

// False for every character whose PlainFormOf is empty but the few near them: a test that
// spares a converter of long texts the call for most letters. It covers every character
// PlainFormOf knows.
constexpr bool MayHavePlainForm(char32_t character) {
    return (character >= 0xA0 && character <= 0xBB) || (character >= 0x2010 && character <= 0x2026);
}

// `cp1251` with those characters in their plain forms.
std::string WithPlainTypography(std::string_view cp1251);

// The same for UTF-8 text; nullopt when `utf8` is malformed.
std::optional<std::string> WithPlainTypographyUtf8(std::string_view utf8);

}  // namespace pko
