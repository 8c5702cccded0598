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

// An amount as typed, read once for everything that uses it: the amount fields of the form,
// the journal, VAT and the marks.
struct TypedAmount {
    std::string_view amount;   // rubles, a point, kopecks: as AmountWords reads it
    std::string_view rubles;   // the part before the point
    std::string_view kopecks;  // the part after it: "00" when none was typed, "50" for "5"
    bool blank = false;        // nothing but blanks was typed
    // What is wrong with the amount (UTF-8, for a mark): a minus, more than one separator,
    // characters other than digits, more digits of rubles than the words reach, more than two
    // of kopecks, or nothing but zeros. The words fitting their lines are not checked here.
    std::optional<std::string_view> mistake;
    // The amount in kopecks; none when it is wrong, but for nothing but zeros (0).
    std::optional<std::int64_t> inKopecks;
};

// Spaces are dropped, and the first "=", then the first "-", "," and "р" each become the
// decimal point, so 1 234,56 and 12р50 read as 1234.56 and 12.50; without a point ".00" is
// added. One digit after the point is tenths: 12,5 reads as 12.50. An amount with a mistake
// keeps its kopecks as typed ("-5" gives 5, "12,345" gives 345). Writes into `buffer`, which
// the result views.
TypedAmount ReadTypedAmount(std::string_view text, TypedAmountBuffer& buffer);

// ReadTypedAmount(text).inKopecks.
std::optional<std::int64_t> TypedAmountInKopecks(std::string_view text);

}  // namespace pko
