#pragma once

#include <cstddef>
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

// How many characters of a payer's name «Принято от» takes.
inline constexpr std::size_t kOrderPayerNameLength = decltype(OrderRecord::payerName)::kCapacity;

// Puts a chosen payer's name (CP1251) into the order: its first 42 characters become
// payerName, and that text broken at width 20 gives the receipt's two payer lines (the
// second cut to 30 characters). Returns the length of the name without its trailing blanks:
// above kOrderPayerNameLength, the order holds it shortened.
std::size_t PutPayerIntoOrder(OrderRecord& order, std::string_view name);

// Reads payer `index` from the payer table (opened in slot 0 of `table` and closed again)
// and puts it into the order; `nameLength` receives what PutPayerIntoOrder returns. Fails,
// leaving the order unchanged, when the table cannot be opened or holds no such record.
[[nodiscard]] PayerResult TakePayer(DbfTable& table, std::int32_t index, OrderRecord& order,
                                    std::size_t& nameLength);

}  // namespace pko
