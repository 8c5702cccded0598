#pragma once

#include <array>
#include <cstdint>

namespace pko {

// One character in a target encoding, ready to be stored in one go: the first `length`
// bytes (1 to 3) of `bytes` are the character, the rest are zeros. Eight bytes in all, so a
// table look-up is one aligned load.
struct alignas(8) EncodedCharacter {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
};

// The character in a target encoding of every byte of a source code page.
using TranscodeTable = std::array<EncodedCharacter, 256>;

// CP866 (the payer table's code page) into UTF-8 and into CP1251, as OemToAnsiText followed
// by Cp1251ToUtf8 converts it: ASCII stays as it is, and the box-drawing and block signs,
// which CP1251 lacks, become '?'.
const TranscodeTable& Cp866ToUtf8Table();
const TranscodeTable& Cp866ToCp1251Table();

}  // namespace pko
