/*
 * Converts whole texts between CP1251 and UTF-8, and between CP1251 and CP866. The UTF-8 functions
 * go through Unicode one character at a time, while the CP866 ones look bytes up in two tables
 * built at compile time. Conversions that report failures still return the full text, with '?' for
 * what failed and the index of the first failure.
 */
#include "text/code_pages.h"

#include "text/cp1251_table.h"
#include "text/cp866_table.h"
#include "text/utf8.h"

#include <array>
#include <cstdint>

namespace pko {
namespace {

constexpr char kMissing = '?';

using ByteTable = std::array<std::int16_t, 256>;  // -1: no such character

// byte of code page "to" for each byte of code page "from" (both given by their high halves)
constexpr ByteTable MakeByteTable(const std::array<char16_t, 128>& from,
                                  const std::array<char16_t, 128>& to) {
    ByteTable table{};
    for (int byte = 0; byte < 128; ++byte) table[byte] = static_cast<std::int16_t>(byte);
    for (int i = 0; i < 128; ++i) {
        // Stays -1 unless the inner loop finds the same Unicode character in the target page.
        // CP866 0x80 and CP1251 0xC0 are both U+0410, so kOemToAnsi[0x80] becomes 0xC0.
        table[128 + i] = -1;
        for (int j = 0; j < 128; ++j) {
            if (from[i] == to[j]) table[128 + i] = static_cast<std::int16_t>(128 + j);
        }
    }
    return table;
}

constexpr ByteTable kOemToAnsi = MakeByteTable(kCp866High, kCp1251High);
constexpr ByteTable kAnsiToOem = MakeByteTable(kCp1251High, kCp866High);

// Where char is signed, a byte such as 0xC0 is negative and would index before the start of a
// table.
unsigned char Unsigned(char byte) { return static_cast<unsigned char>(byte); }

// Three bytes are enough, since CP1251 characters all lie below U+10000. U+0416 becomes D0 96, and
// U+2116 becomes E2 84 96.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // Cyrillic letters take two bytes each; a text with many three-byte signs only makes the
    // string grow again.
    out.reserve(cp1251.size() * 2);
    for (char byte : cp1251) AppendUtf8(out, Cp1251ToUnicode(byte));
    return out;
}

CodePageResult Utf8ToCp1251(std::string_view utf8) {
    CodePageResult result;
    result.text.reserve(utf8.size());
    std::size_t pos = 0;
    // `index` counts characters while `pos` counts bytes. Only DecodeUtf8 moves `pos`, so it has
    // to advance on malformed input too, or the loop would not end.
    for (std::size_t index = 0; pos < utf8.size(); ++index) {
        const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
        const std::optional<char> byte = c ? UnicodeToCp1251(*c) : std::nullopt;
        if (!byte && !result.firstFailure) result.firstFailure = index;
        result.text += byte.value_or(kMissing);
    }
    return result;
}

std::string OemToAnsiText(std::string_view cp866) {
    // Filled with '?' beforehand, so bytes without a counterpart are simply skipped in the loop.
    std::string out(cp866.size(), kMissing);
    for (std::size_t i = 0; i < cp866.size(); ++i) {
        const std::int16_t byte = kOemToAnsi[Unsigned(cp866[i])];
        if (byte >= 0) out[i] = static_cast<char>(byte);
    }
    return out;
}

const std::array<std::int16_t, 256>& AnsiToOemBytes() { return kAnsiToOem; }

const std::array<std::int16_t, 256>& OemToAnsiBytes() { return kOemToAnsi; }

CodePageResult AnsiToOemText(std::string_view cp1251) {
    CodePageResult result;
    result.text.assign(cp1251.size(), kMissing);
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const std::int16_t byte = kAnsiToOem[Unsigned(cp1251[i])];
        if (byte >= 0) {
            result.text[i] = static_cast<char>(byte);
        } else if (!result.firstFailure) {
            // One byte is one character here, so the byte position already is the character index;
            // later failures do not overwrite it.
            result.firstFailure = i;
        }
    }
    return result;
}

}  // namespace pko
