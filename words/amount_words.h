#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "words/word_table.h"

namespace pko {

// Result codes of AmountWords.
inline constexpr std::uint8_t kAmountSpelled = 0;
inline constexpr std::uint8_t kAmountNotANumber = 1;  // a character other than 0-9 and ".",
                                                      // or a second "."
inline constexpr std::uint8_t kRublesTooLong = 2;     // more than 15 digits before the "."
inline constexpr std::uint8_t kKopecksTooLong = 3;    // more than 15 digits after it

inline constexpr std::size_t kMaxAmountDigits = 15;

// Spells the rubles of an amount in Russian words. The amount holds digits and at most one
// "." before the kopecks, no spaces (an empty amount is zero rubles). On kAmountSpelled the
// amount is replaced by the words of its rubles, each word after one space and one space at
// the end (" двенадцать "; zero is a single space); the kopecks only take part in the length
// check. On any other code the amount is left as it was. The rubles test comes first, so an
// amount with both parts too long gives kRublesTooLong.
std::uint8_t AmountWords(std::string& amount);

// The words of 0 to 15 decimal digits, spaced as AmountWords spaces them; leading zeros
// change nothing. Only the last 15 characters of a longer text count, and a character that is
// not a digit counts as 0.
std::string SpellNumber(std::string_view digits);

// Room for the words of any amount: five groups of at most four words (hundreds, tens, units,
// group word), each at most kMaxWordLength letters after its space, and the closing space.
using NumberWordsBuffer = std::array<char, 5 * 4 * (1 + kMaxWordLength) + 1>;

// SpellNumber without allocating: the words are written into buffer and the result views it.
std::string_view SpellNumberInto(std::string_view digits, NumberWordsBuffer& buffer);

// What AmountWords decides about an amount, without changing it: the result code and, on
// kAmountSpelled, the rubles part (a view into amount).
struct AmountCheck {
    std::uint8_t code = kAmountSpelled;
    std::string_view rubles;
};
AmountCheck CheckAmount(std::string_view amount);

}  // namespace pko
