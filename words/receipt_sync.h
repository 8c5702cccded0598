#pragma once

#include <span>
#include <string_view>

#include "order/order_record.h"

namespace pko {

// Keeps the receipt part of the order in step with a field of the main part while it is
// typed: from `text`, the text in the editor over place `place` (a FormPlace), derives the
// copies of that field on the receipt (and the stamp line), each cut to its capacity.
// - kOrgNameLine2: receiptOrgName, while the text has at most 32 characters;
// - kDocNumber: receiptDocNumber, while the text has at most 13 characters;
// - kDocDate: the day and "month year" in words (DateWords) on the receipt and the stamp;
// - kAmountText: every amount field (ApplyAmountText);
// - kPayerName: the two receipt payer lines (the first broken at width 20, the second the
//   next 30 characters);
// - kBasisLine1, kBasisLine2: the four receipt basis lines (WrapReceiptBasis) from the typed
//   line joined by a space with the stored other line;
// - kIncluding, kChiefAccountantName, kCashierName: receiptIncluding, receiptChiefAccountant,
//   receiptCashier.
// The typed field itself is not written. Returns the places whose fields the call may have
// changed, to be redrawn (kReceiptOrgName and kReceiptDocNumber even when the text was too
// long to copy); none for any other place.
std::span<const int> SyncReceipt(OrderRecord& record, int place, std::string_view text);

// Breaks the basis `basis` into the receipt's four basis lines: at width 20 for the first,
// 28 for the second and the third, and the next 28 characters for the fourth.
void WrapReceiptBasis(OrderRecord& record, std::string_view basis);

}  // namespace pko
