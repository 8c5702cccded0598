#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp1251_table.h"

namespace pko {

// The Windows Cyrillic code page (CP1251) against Unicode, for the Qt boundary;
// Cp1251ToUnicode and UnicodeToCp1251 of single characters are in cp1251_table.h.
std::string Cp1251ToUtf8(std::string_view cp1251);

// The result of a conversion that can meet characters the target code page cannot hold.
struct CodePageResult {
    std::string text;  // converted text; '?' stands for each character that failed
    // Index (in characters of the source) of the first character that failed, if any.
    std::optional<std::size_t> firstFailure;
    bool Ok() const { return !firstFailure.has_value(); }
};

// Malformed UTF-8 counts as a failure at the character where it starts.
CodePageResult Utf8ToCp1251(std::string_view utf8);

// The DOS Cyrillic code page (CP866) against CP1251, byte for byte: the length never changes,
// and ASCII (NUL included) stays as it is.
//
// OemToAnsiText turns the box-drawing and block signs of CP866, which CP1251 lacks, into '?'.
std::string OemToAnsiText(std::string_view cp866);
// AnsiToOemText reports the characters CP866 cannot hold (the typographic quotes and dashes,
// the Serbian and Macedonian letters, ...).
CodePageResult AnsiToOemText(std::string_view cp1251);

// The CP866 byte of each CP1251 byte, -1 where CP866 has no such character: for converting a
// byte at a time where whole texts would be copied for nothing.
const std::array<std::int16_t, 256>& AnsiToOemBytes();
// The same the other way.
const std::array<std::int16_t, 256>& OemToAnsiBytes();

}  // namespace pko
