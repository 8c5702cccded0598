#pragma once

#include <cstdint>
#include <string_view>

#include "dbf/dbf_table.h"
#include "order/order_record.h"
#include "payers/payer_table.h"

namespace pko {

// The list position last stored by "Выбор", "Редак." or "Удал." (-1: nothing was
// selected); 0 at program start and not saved. Held once for the program, as there is one
// order window. 32-bit: a table holds up to 65,535 payers.
std::int32_t& SelectedPayerIndex();

// Puts a chosen payer's name (CP1251) into the order: its first 42 characters become
// payerName, and that text broken at width 20 gives the receipt's two payer lines (the
// second cut to 30 characters).
void PutPayerIntoOrder(OrderRecord& order, std::string_view name);

// Reads payer `index` from the payer table (opened in slot 0 of `table` and closed again)
// and puts it into the order. Fails, leaving the order unchanged, when the table cannot be
// opened or holds no such record.
[[nodiscard]] PayerResult TakePayer(DbfTable& table, std::int32_t index, OrderRecord& order);

}  // namespace pko
