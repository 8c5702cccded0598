#include "payers/payer_choice.h"

#include <algorithm>
#include <string>
#include <utility>

#include "dbf/table_error.h"

namespace pko {
namespace {

// Until words/ has its own: the head keeps its text up to and with the last blank before
// the width; with no such blank it is cut hard at width - 1.
void BreakLine(std::string& text, std::string& tail, std::uint8_t width) {
    const std::size_t limit = std::min<std::size_t>(text.size(), width > 0 ? width - 1u : 0u);
    std::size_t split = text.find_last_of(' ', limit == 0 ? 0 : limit - 1);
    if (split == std::string::npos || limit == 0) {
        split = text.empty() ? 0 : limit;
    } else {
        ++split;
    }
    tail = text.substr(split);
    text.resize(split);
}

}  // namespace

std::int32_t& SelectedPayerIndex() {
    static std::int32_t index = 0;
    return index;
}

void PutPayerIntoOrder(OrderRecord& order, std::string_view name) {
    order.payerName = name;
    std::string head(order.payerName.View());
    std::string tail;
    BreakLine(head, tail, 20);
    order.receiptPayerLine1 = head;
    order.receiptPayerLine2 = std::string_view(tail).substr(0, 30);
}

PayerResult TakePayer(DbfTable& table, std::int32_t index, OrderRecord& order) {
    constexpr int kSlot = 0;
    if (auto error = table.OpenTable(kPayerTableName, kSlot)) return TableMessage(*error);
    // An empty table reads as a record of spaces; that is no payer to take.
    TableResult read = index >= 0 && std::cmp_less(index, table.Info(kSlot).recordCount)
                           ? table.ReadRecord(kSlot, index)
                           : Refusal(TableFault::kNoSuchRecord, kPayerTableName);
    const std::string name = CurrentPayerName(table, kSlot);
    table.CloseTable(kSlot);
    if (read) return TableMessage(*read);
    PutPayerIntoOrder(order, name);
    return {};
}

}  // namespace pko
