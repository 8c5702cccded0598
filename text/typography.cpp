/*
 * Replaces typographic characters by plain ones, in CP1251 byte by byte and in UTF-8 character by
 * character, copying the rest unchanged.
 */
#include "text/typography.h"

#include "text/cp1251_table.h"
#include "text/utf8.h"

namespace pko {

std::string WithPlainTypography(std::string_view cp1251) {
    std::string out;
    // Only a first guess: … is one byte here and becomes three.
    out.reserve(cp1251.size());
    for (const char byte : cp1251) {
        const std::string_view plain = PlainFormOf(Cp1251ToUnicode(byte));
        if (plain.empty()) {
            out += byte;
        } else {
            out += plain;
        }
    }
    return out;
}

std::optional<std::string> WithPlainTypographyUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const std::optional<char32_t> character = DecodeUtf8(utf8, pos);
        if (!character) return std::nullopt;
        const std::string_view plain = PlainFormOf(*character);
        // DecodeUtf8 has moved `pos` past the character, so `start` to `pos` are its bytes.
        out += plain.empty() ? utf8.substr(start, pos - start) : plain;
    }
    return out;
}

}  // namespace pko
