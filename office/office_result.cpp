/*
 * Packs an office fault and its reason into the general Failure, with the fault as the integer
 * `what`, and reads them back, an empty Result being success.
 */
#include "office/office_result.h"

namespace pko {

Failure OfficeFailure(OfficeFault fault, std::string reason) {
    Failure failure;
    failure.what = static_cast<int>(fault);
    failure.reason = std::move(reason);
    return failure;
}

OfficeFault FaultOf(const Result& result) {
    return result ? static_cast<OfficeFault>(result->what) : OfficeFault::kNone;
}

std::string OfficeMessage(const Result& result) {
    if (!result) return {};
    if (result->file.empty()) return result->reason;
    return "Не удалось прочитать настройку конторы «" + result->file.string() +
           "»: " + result->reason;
}

}  // namespace pko
