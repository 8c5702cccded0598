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

// How a payer's name went into the order, trailing blanks not counted.
struct PutPayerName {
    std::size_t nameLength = 0;   // the name as the table holds it
    std::size_t shortLength = 0;  // with its legal form written short; nameLength if not
};

// Puts a chosen payer's name (CP1251) into the order. A name longer than
// kOrderPayerNameLength first has its legal form written short (ShortenLegalForms); the
// first 42 characters of that become payerName, and the receipt's two payer lines follow
// it as they follow typing (SyncReceipt: broken at width 20, the second cut to 30
// characters). A shortLength above kOrderPayerNameLength means the order holds the name cut.
PutPayerName PutPayerIntoOrder(OrderRecord& order, std::string_view name);

// Reads payer `index` from the payer table (opened in slot 0 of `table` and closed again)
// and puts it into the order; `put` receives what PutPayerIntoOrder returns. Fails,
// leaving the order unchanged, when the table cannot be opened or holds no such record.
[[nodiscard]] PayerResult TakePayer(DbfTable& table, std::int32_t index, OrderRecord& order,
                                    PutPayerName& put);

}  // namespace pko
