#include "payers/payer_choice.h"

#include <string>
#include <utility>

#include "dbf/table_error.h"
#include "order/form_place.h"
#include "payers/legal_forms.h"
#include "text/one_line.h"
#include "words/receipt_sync.h"

namespace pko {

std::int32_t& SelectedPayerIndex() {
    static std::int32_t index = 0;
    return index;
}

PutPayerName PutPayerIntoOrder(OrderRecord& order, std::string_view name) {
    // Other programs pad names with blanks to the field's length; those are no loss.
    const auto trimmedLength = [](std::string_view text) {
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string_view::npos ? std::size_t{0} : end + 1;
    };
    // A name stored on several lines, by another program or an older import, would print
    // with its words run together in the order's one line.
    const std::string oneLine = OnOneLine(name);
    name = oneLine;
    PutPayerName put;
    put.nameLength = trimmedLength(name);
    put.shortLength = put.nameLength;
    std::string shortened;
    if (put.nameLength > kOrderPayerNameLength) {
        shortened = ShortenLegalForms(name.substr(0, put.nameLength));
        put.shortLength = shortened.size();
        name = shortened;
    }
    order.payerName = name;
    // The receipt's payer lines follow as they follow typing.
    SyncReceipt(order, FormPlace::kPayerName, order.payerName.View());
    return put;
}

PayerResult TakePayer(DbfTable& table, std::int32_t index, OrderRecord& order, PutPayerName& put) {
    constexpr int kSlot = 0;
    if (auto error = table.OpenTable(kPayerTableName, kSlot)) return TableMessage(*error);
    // An empty table reads as a record of spaces; that is no payer to take.
    Result read = index >= 0 && std::cmp_less(index, table.Info(kSlot).recordCount)
                      ? table.ReadRecord(kSlot, index)
                      : Refusal(TableFault::kNoSuchRecord, kPayerTableName);
    const std::string name = CurrentPayerName(table, kSlot);
    table.CloseTable(kSlot);
    if (read) return TableMessage(*read);
    put = PutPayerIntoOrder(order, name);
    return {};
}

}  // namespace pko
