#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "office/office_result.h"
#include "office/office_session.h"
#include "order/order_record.h"
#include "words/order_number.h"

namespace pko {

// An order as the register keeps it: the parameters of its row and what numbers it.
struct OrderRow {
    std::string organisation;  // CP1251
    std::optional<int> year;
    std::optional<OrderNumber> number;
    // $1..$12: organisation, year, number_value, number, date, payer, amount, kopecks, basis,
    // image, file, saved_by.
    std::vector<OfficeParameter> parameters;
};

OrderRow MakeOrderRow(const OrderRecord& order, std::string_view file, const std::string& desk);

// The columns of the register in OrderRow's parameter order.
inline constexpr char kOrderColumns[] =
    "organisation, year, number_value, number, date, payer, amount, kopecks, basis, image, "
    "file, saved_by";

// Who holds `number` of the organisation and year, as "«file» (user@host)"; and the next free
// number, the highest + 1 and as wide as `number` at least. Inside or outside a transaction.
OfficeResult NumberHolder(OfficeSession& session, const OrderRow& row, std::string& holder,
                          OrderNumber& nextFree);

}  // namespace pko
