#pragma once

#include "order/order_record.h"
#include "words/calendar_date.h"

namespace pko {

// The order a bookkeeper writes after `last` on `today`: the organisation's own details stay
// (both organisation lines and the receipt's copy, the subdivision, ОКПО, the subdivision
// code, the debit column, the chief accountant and the cashier with their receipt copies, and
// the texts no command types), everything about the payment is empty, the number is the last
// one + 1 when it is a number (its width kept: 0041 gives 0042), or 1 when the last order's
// date lies in an earlier year, or empty when it is no number; the date is `today`, with the
// receipt's and the stamp line's copies in words as typing it would give them.
OrderRecord NextOrder(const OrderRecord& last, const CalendarDate& today);

}  // namespace pko
