#pragma once

#include <cstdint>

// Eight bytes looked at together, in one 64-bit word, for the readers of large texts.
namespace pko {

// `byte` in each of the eight bytes of a word.
constexpr std::uint64_t Repeated(char byte) {
    return 0x0101010101010101u * static_cast<unsigned char>(byte);
}

// The bytes of `word` that are the byte `repeated` repeats, by their high bits: not zero when
// there is one, and the lowest bit set is the first of them (the bits above it may be wrong).
constexpr std::uint64_t Matches(std::uint64_t word, std::uint64_t repeated) {
    const std::uint64_t x = word ^ repeated;
    return (x - Repeated(1)) & ~x & Repeated(static_cast<char>(0x80));
}

}  // namespace pko
