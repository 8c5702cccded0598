#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "order/order_record.h"

namespace pko {

// What is wrong with a typed value, for marking it on the form (UTF-8, for a tooltip); no
// value when nothing is. Empty texts are never wrong. Nothing is refused: the marks only tell.

// A date in "Дата составления": not day.month.year in digits, a day that does not exist
// (31.02.2026, 15.13.2000, 00.01.2000), or a year of two digits, which a cash document must
// not leave to be guessed.
std::optional<std::string_view> DateMistake(std::string_view typed);

// An amount as ReadTypedAmount finds it wrong, or one whose words do not fit their lines on
// the receipt.
std::optional<std::string_view> AmountMistake(std::string_view typed);

// Every marked mistake of `order`, each as one sentence naming the field and its value:
// "Дата «31.02.2026»: такого дня нет." (UTF-8), in the order of the form.
std::vector<std::string> OrderMistakes(const OrderRecord& order);

}  // namespace pko
