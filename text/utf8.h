#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pko {

// Decodes one UTF-8 character at `pos` and advances past it; nullopt for a malformed one
// (after which `pos` has moved past its first byte).
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

// True when every character of `text` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
constexpr bool IsUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (!DecodeUtf8(text, pos)) return false;
    }
    return true;
}

// `text` with every byte that is no part of a well-formed UTF-8 character written as "\xNN"
// (two hexadecimal digits): a file name in another encoding, shown readably and as valid
// UTF-8, the way file managers show such names.
inline std::string EscapeMalformedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (DecodeUtf8(text, pos)) {
            out.append(text, start, pos - start);
            continue;
        }
        // Only the first byte is taken: the next may begin a good character.
        constexpr char kDigits[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(text[start]);
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
        pos = start + 1;
    }
    return out;
}

}  // namespace pko
