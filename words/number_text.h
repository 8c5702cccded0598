#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pko {

// Results of CompareNumberTexts.
inline constexpr std::uint8_t kNumberSmaller = 0;
inline constexpr std::uint8_t kNumberGreater = 1;
inline constexpr std::uint8_t kNumberEqual = 2;

// Compares the numbers two texts denote, of any length: only their digits count, leading
// zeros change nothing and a text without digits is 0 ("a1" equals "01"). Returns
// kNumberEqual, kNumberGreater when a is greater, kNumberSmaller when it is smaller.
std::uint8_t CompareNumberTexts(std::string_view a, std::string_view b);

// The number the digits of `text` make, as CompareNumberTexts reads it, so that comparing
// these values orders texts as it does; for texts of at most 19 digits (an order's number
// field holds 15 characters).
std::uint64_t NumberTextValue(std::string_view text);

// Removes every character that is not "0"-"9".
void KeepDigits(std::string& text);

}  // namespace pko
