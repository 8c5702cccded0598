#pragma once

#include "order/order_record.h"
#include "words/calendar_date.h"
#include "words/order_number.h"

namespace pko {

// The order a bookkeeper writes after `last` on `today`: the organisation's own details stay
// (both organisation lines and the receipt's copy, the subdivision, ОКПО, the subdivision
// code, the debit column, the chief accountant and the cashier with their receipt copies, and
// the texts no command types), everything about the payment is empty. The number follows
// `highestOfYear`, the highest number of `today`'s year among the orders kept; without one it
// is 1 when the last order's date lies in an earlier year, else the last one + 1 when that is
// a number, else 1; the width is kept either way (0099 gives 0100). The date is `today`, with
// the receipt's and the stamp line's copies in words as typing it would give them.
OrderRecord NextOrder(const OrderRecord& last, const CalendarDate& today,
                      const std::optional<OrderNumber>& highestOfYear = std::nullopt);

// Gives `order` the number `number`, its receipt copy following as typing it would.
void Renumber(OrderRecord& order, const OrderNumber& number);

}  // namespace pko
