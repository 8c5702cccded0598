/*
 * Answers a save's questions about order numbers by sending calls through the desk's link and
 * turning each result into a number or an outcome, with a text for the cashier when something went
 * wrong. Failures come back as answers and the caller decides what to do with them. The number of
 * an order is settled in Record, not in the lookups before it.
 */
#include "files/office_order_register.h"

#include <system_error>

#include "office/office_register.h"

namespace pko {

HighestNumber OfficeOrderRegister::HighestNumberOfYear(const OrderRecord& order, int year) {
    std::optional<OrderNumber> highest;
    const OfficeResult result = link_.Run([&](OfficeConnection& connection) {
        return HighestOfficeNumber(connection, OrderOrganisation(order), year, highest);
    });
    if (!result.Ok()) {
        return {std::nullopt, "Номер нового ордера не взят с сервера: " + OfficeMessage(result) +
                                  " Проверьте номер: другая касса могла его занять."};
    }
    return {highest, std::nullopt};
}

// No value means the save puts no question about a second order; a clash of numbers comes back
// from Record as kNumberTaken instead.
std::optional<std::string> OfficeOrderRegister::OtherWithNumber(const OrderRecord&,
                                                                const OrderNumber&, int,
                                                                const std::filesystem::path&) {
    return std::nullopt;
}

RecordAnswer OfficeOrderRegister::Record(const OrderRecord& order,
                                         const std::filesystem::path& file) {
    RecordedOrder recorded;
    // The whole path tells this desk's file from one of the same name in another desk's
    // folder: only an order saved again from its own file replaces its record.
    std::error_code error;
    // Normalising works on the text alone, since the file may not exist yet:
    // "/desk/po/../po/a.zet" becomes "/desk/po/a.zet".
    const std::string whole = std::filesystem::absolute(file, error).lexically_normal().string();
    const std::string shown = file.filename().string();
    const OfficeResult result = link_.Run([&](OfficeConnection& connection) {
        return RecordOrder(connection, order, whole, recorded);
    });
    switch (FaultOf(result)) {
        case OfficeFault::kNone:
            return {};
        case OfficeFault::kNumberTaken:
            return {RecordAnswer::Kind::kNumberTaken, recorded.nextFree, OfficeMessage(result)};
        // Unlike the default case, this message does not advise saving the file again later: the
        // order itself was refused.
        case OfficeFault::kInvalid:
            return {RecordAnswer::Kind::kFailed, std::nullopt,
                    "Ордер не записан на сервер: " + OfficeMessage(result) +
                        " Он сохраняется только в файл «" + shown + "»."};
        default:
            return {RecordAnswer::Kind::kFailed, std::nullopt,
                    "Ордер не записан на сервер: " + OfficeMessage(result) +
                        " Он сохраняется только в файл «" + shown +
                        "»; когда сервер будет доступен, откройте этот файл и сохраните его "
                        "снова, и ордер запишется на сервер."};
    }
}

}  // namespace pko
