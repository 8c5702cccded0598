#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "office/office_connection.h"
#include "office/office_payers.h"
#include "office_test_server.h"
#include "order/order_record.h"

namespace pko::test {

// A connection to a database of the test's own, its schema made.
inline std::unique_ptr<OfficeConnection> OpenOffice(const OfficeTestDatabase& database,
                                                    const OfficeLimits& limits = {}) {
    std::unique_ptr<OfficeConnection> connection;
    const OfficeResult opened =
        OfficeConnection::Open({database.Connection(), "test"}, connection, limits);
    EXPECT_TRUE(opened.Ok()) << OfficeMessage(opened);
    return connection;
}

// A payer whose every field says which payer and field it is (CP1251).
inline OfficePayerFields NumberedPayer(int n) {
    OfficePayerFields fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        fields[field] =
            "\xCF\xEB\xE0\xF2 " + std::to_string(n) + "." + std::to_string(field);  // "Плат n.f"
    }
    return fields;
}

// An order of organisation "ООО Альфа" numbered `number` on `date` (texts CP1251).
inline OrderRecord NumberedOrder(const std::string& number,
                                 const std::string& date = "24.12.2026") {
    OrderRecord order;
    order.orgNameLine1 = "\xCE\xCE\xCE  \xC0\xEB\xFC\xF4\xE0";  // "ООО  Альфа"
    order.docNumber = number;
    order.docDate = date;
    order.payerName = "\xC8\xE2\xE0\xED\xEE\xE2";  // "Иванов"
    order.amountText = "12,5";
    order.basisLine1 = "\xEE\xEF\xEB\xE0\xF2\xE0";  // "оплата"
    order.basisLine2 = "\xF1\xF7\xE5\xF2\xE0 7";    // "счета 7"
    return order;
}

}  // namespace pko::test
