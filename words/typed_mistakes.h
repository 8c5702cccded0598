#pragma once

#include <optional>
#include <string_view>

namespace pko {

// What is wrong with a typed value, for marking it on the form (UTF-8, for a tooltip); no
// value when nothing is. Empty texts are never wrong. Nothing is refused: the marks only tell.

// A date in "Дата составления": not day.month.year in digits, or a day that does not exist
// (31.02.2026, 15.13.2000, 00.01.2000).
std::optional<std::string_view> DateMistake(std::string_view typed);

// An amount whose words cannot be made: other characters than digits and one decimal point,
// or more digits than the words reach.
std::optional<std::string_view> AmountMistake(std::string_view typed);

}  // namespace pko
