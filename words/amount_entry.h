#pragma once

#include <string_view>

#include "order/order_record.h"

namespace pko {

// The words of an amount laid out on their lines: two on the order, three on the receipt,
// each broken after a whole word. `whole` is false when the words do not all fit: the lines
// then hold the whole words that do.
struct AmountWordsLines {
    std::string_view order[2];
    std::string_view receipt[3];
    bool whole = true;
};
AmountWordsLines LayOutAmountWords(std::string_view words);

// Derives the amount fields of an order from the amount as typed, read by ReadTypedAmount:
// the rubles and kopecks in digits and the rubles in words, laid out by LayOutAmountWords.
// Only the first 255 characters of the text count.
//
// The digit fields are always filled, each cut to its capacity (12,5 gives the kopecks 50,
// 12,345 the kopecks 34). When the rubles cannot be spelled (AmountWords refuses the amount)
// the five words lines are left empty. Writes receiptRubles, kopecks, receiptKopecks,
// receiptWordsKopecks, amountWordsLine1 and 2 and receiptWordsLine1 to 3; nothing else,
// amountText included.
void ApplyAmountText(OrderRecord& record, std::string_view text);

}  // namespace pko
