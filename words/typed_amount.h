#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pko {

// Only the first kMaxTypedAmountLength characters of a typed amount count.
inline constexpr std::size_t kMaxTypedAmountLength = 255;

// Room for the typed text and the ".00" added when it has no point.
using TypedAmountBuffer = std::array<char, kMaxTypedAmountLength + 3>;

// An amount as typed, in the form AmountWords reads: rubles, a point, kopecks.
struct TypedAmount {
    std::string_view amount;   // views the buffer handed to NormalizeTypedAmount
    std::string_view rubles;   // the part before the point
    std::string_view kopecks;  // the part after it ("00" when none was typed)
    bool blank = false;        // nothing but blanks was typed
};

// Spaces are dropped, and the first "=", then the first "-", "," and "р" each become the
// decimal point, so 1 234,56 and 12р50 read as 1234.56 and 12.50; without a point ".00" is
// added. Writes into `buffer`, which the result views.
TypedAmount NormalizeTypedAmount(std::string_view text, TypedAmountBuffer& buffer);

// The typed amount in kopecks, read as NormalizeTypedAmount reads it; no value unless it holds
// a digit, only digits around the point, at most 15 of rubles and 2 of kopecks ("12,5" is
// 1250).
std::optional<std::int64_t> TypedAmountInKopecks(std::string_view text);

}  // namespace pko
