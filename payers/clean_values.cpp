#include "payers/clean_values.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "text/cp1251_table.h"
#include "text/cp866_table.h"
#include "text/typography.h"
#include "text/utf8.h"

namespace pko {
namespace {

constexpr bool InCp866(char32_t character) {
    if (character < 0x80) return true;
    for (const char16_t held : kCp866High) {
        if (held == character) return true;
    }
    return false;
}

// What one character becomes in the table's text, 1 to 3 bytes ("..." is the longest plain
// form); no bytes when either code page lacks it.
struct TableBytes {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

constexpr TableBytes BytesOf(char32_t character) {
    TableBytes out;
    const std::string_view plain = PlainFormOf(character);
    if (!plain.empty()) {
        for (std::size_t i = 0; i < plain.size(); ++i) out.bytes[i] = plain[i];
        out.length = static_cast<std::uint8_t>(plain.size());
        return out;
    }
    const std::optional<char> byte = UnicodeToCp1251(character);
    if (byte && InCp866(character)) {
        out.bytes[0] = *byte;
        out.length = 1;
    }
    return out;
}

// The characters of two UTF-8 bytes by code point (U+0080..U+07FF: the Cyrillic letters,
// « », the no-break space; below U+0080 an overlong form). Each becomes one byte, never 0: 0
// marks a missing one.
constexpr std::array<char, 0x800> kTwoByte = [] {
    std::array<char, 0x800> table{};
    for (std::size_t i = 0x80; i < table.size(); ++i) {
        const TableBytes bytes = BytesOf(static_cast<char32_t>(i));
        table[i] = bytes.length == 1 ? bytes.bytes[0] : '\0';
    }
    return table;
}();

// The same by the two bytes themselves, the first in the low half: one look-up, and 0 as well
// for any two bytes that are no such character.
constexpr std::array<char, 0x10000> kByPair = [] {
    std::array<char, 0x10000> table{};
    for (unsigned lead = 0xC0; lead < 0xE0; ++lead) {
        for (unsigned next = 0x80; next < 0xC0; ++next) {
            table[lead | next << 8] = kTwoByte[(lead & 0x1Fu) << 6 | (next & 0x3Fu)];
        }
    }
    return table;
}();

// Past those, CP1251 holds only characters of U+2000..U+21FF (the dashes, quotes and the
// ellipsis, "№", "€", "™"), by code point less 0x2000.
constexpr char32_t kPunctuationFirst = 0x2000;
constexpr std::size_t kPunctuationCount = 0x200;
constexpr std::array<TableBytes, kPunctuationCount> kPunctuation = [] {
    std::array<TableBytes, kPunctuationCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = BytesOf(kPunctuationFirst + static_cast<char32_t>(i));
    }
    return table;
}();

// The bytes 0x80..0xFF of a Windows-1251 file.
constexpr std::array<TableBytes, 128> kWindows1251High = [] {
    std::array<TableBytes, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = BytesOf(Cp1251ToUnicode(static_cast<char>(0x80 + i)));
    }
    return table;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Whether eight bytes are all ASCII other than NUL, which every code page here keeps as it is.
bool PlainAscii(std::uint64_t word) {
    const std::uint64_t hasZero = (word - kEveryByte) & ~word & kHighBits;
    return ((word & kHighBits) | hasZero) == 0;
}

using Byte = unsigned char;

void Put(const TableBytes& bytes, char*& out) {
    for (std::size_t i = 0; i < bytes.length; ++i) *out++ = bytes.bytes[i];
}

// One character at `at` onto `out`, both moved past it; false on any problem.
template <bool kUtf8>
bool ConvertCharacter(const Byte*& at, const Byte* end, char*& out) {
    const Byte lead = *at;
    if (lead - 1u < 0x7Fu) {
        *out++ = static_cast<char>(lead);
        ++at;
        return true;
    }
    if (lead == 0) return false;
    if constexpr (!kUtf8) {
        const TableBytes& bytes = kWindows1251High[lead - 0x80u];
        Put(bytes, out);
        ++at;
        return bytes.length != 0;
    } else {
        if (end - at >= 2) {
            const char byte = kByPair[lead | static_cast<unsigned>(at[1]) << 8];
            if (byte != '\0') {
                *out++ = byte;
                at += 2;
                return true;
            }
        }
        // Three bytes, or a fault (a character of two bytes that is missing too).
        const std::string_view rest(reinterpret_cast<const char*>(at),
                                    static_cast<std::size_t>(end - at));
        std::size_t pos = 0;
        const std::optional<char32_t> decoded = DecodeUtf8(rest, pos);
        if (!decoded) return false;
        at += pos;
        const char32_t offset = *decoded - kPunctuationFirst;
        if (offset >= kPunctuationCount) return false;
        Put(kPunctuation[offset], out);
        return kPunctuation[offset].length != 0;
    }
}

template <bool kUtf8>
bool Convert(std::string_view value, std::size_t most, std::string& scratch,
             std::string& cp1251) {
    // A character of one byte becomes at most three ("..."); the room only grows, so it is
    // cleared only when it does.
    if (scratch.size() < value.size() * 3) scratch.resize(value.size() * 3);
    char* const first = scratch.data();
    char* out = first;
    const auto* at = reinterpret_cast<const Byte*>(value.data());
    const auto* const end = at + value.size();
    while (at != end) {
        if (end - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            if (PlainAscii(word)) {
                std::memcpy(out, &word, sizeof word);
                at += 8;
                out += 8;
                continue;
            }
        }
        // Eight bytes one character at a time before the next try at eight at once: in
        // Cyrillic text that try mostly fails.
        const Byte* const stop = end - at > 8 ? at + 8 : end;
        while (at < stop) {
            if (!ConvertCharacter<kUtf8>(at, end, out)) return false;
        }
    }
    const auto length = static_cast<std::size_t>(out - first);
    if (length > most) return false;
    cp1251.assign(first, length);
    return true;
}

}  // namespace

bool ConvertCleanly(std::string_view value, bool utf8, std::size_t most, std::string& scratch,
                    std::string& cp1251) {
    return utf8 ? Convert<true>(value, most, scratch, cp1251)
                : Convert<false>(value, most, scratch, cp1251);
}

}  // namespace pko
