#pragma once

#include <string_view>

#include "order/order_record.h"

namespace pko {

// Derives the amount fields of an order from the amount as typed: the rubles and kopecks in
// digits and the rubles in words, broken into the two lines of the order and the three of the
// receipt. Spaces are dropped, and the first "=", then the first "-", "," and "р" each become
// the decimal point, so 1 234,56 and 12р50 are read as 1234.56 and 12.50; without a point the
// kopecks are "00". Only the first 255 characters of the text count.
//
// The digit fields are always filled, each cut to its capacity (12,5 gives the kopecks 5).
// When the rubles cannot be spelled (AmountWords refuses the amount) the five words lines are
// left empty. Writes receiptRubles, kopecks, receiptKopecks, receiptWordsKopecks,
// amountWordsLine1 and 2 and receiptWordsLine1 to 3; nothing else, amountText included.
void ApplyAmountText(OrderRecord& record, std::string_view text);

}  // namespace pko
