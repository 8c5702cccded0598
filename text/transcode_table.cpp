/*
 * Computes two 256-entry tables at compile time that turn a CP866 byte into UTF-8 or CP1251. Each
 * byte is first matched to a CP1251 byte through its Unicode character, and both tables start from
 * that result, so they agree on which characters become '?'.
 */
#include "text/transcode_table.h"

#include <cstddef>

#include "text/cp1251_table.h"
#include "text/cp866_table.h"

namespace pko {
namespace {

constexpr EncodedCharacter Byte(unsigned byte) {
    EncodedCharacter character;
    character.bytes[0] = static_cast<char>(byte);
    character.length = 1;
    return character;
}

constexpr EncodedCharacter Utf8(char32_t c) {
    if (c < 0x80) return Byte(static_cast<unsigned>(c));
    EncodedCharacter character;
    if (c < 0x800) {
        // The lead byte carries the high 5 bits and the next one the low 6: Ж, U+0416, gives 0xC0
        // | 0x10 = 0xD0 and 0x80 | 0x16 = 0x96.
        character.bytes = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)),
                           0, 0};
        character.length = 2;
    } else {
        // Three bytes reach U+FFFF, enough for every character of CP1251.
        character.bytes = {static_cast<char>(0xE0 | (c >> 12)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F)), 0};
        character.length = 3;
    }
    return character;
}

// The CP1251 byte of a CP866 byte, '?' where CP1251 has no such character.
constexpr unsigned Cp1251Byte(unsigned cp866) {
    if (cp866 < 0x80) return cp866;
    for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
        if (kCp1251High[i] == kCp866High[cp866 - 0x80]) return static_cast<unsigned>(0x80 + i);
    }
    return '?';
}

constexpr TranscodeTable MakeTable(bool toUtf8) {
    TranscodeTable table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        // Going through CP1251 even for UTF-8 gives '?' for box-drawing signs that UTF-8 itself
        // could hold.
        const unsigned ansi = Cp1251Byte(byte);
        table[byte] = toUtf8 ? Utf8(Cp1251ToUnicode(static_cast<char>(ansi))) : Byte(ansi);
    }
    return table;
}

constexpr TranscodeTable kCp866ToUtf8 = MakeTable(true);
constexpr TranscodeTable kCp866ToCp1251 = MakeTable(false);

}  // namespace

const TranscodeTable& Cp866ToUtf8Table() { return kCp866ToUtf8; }
const TranscodeTable& Cp866ToCp1251Table() { return kCp866ToCp1251; }

}  // namespace pko
