#include "words/next_order.h"

#include <algorithm>
#include <string>

#include "words/receipt_sync.h"

namespace pko {
namespace {

// The places of the number and the date on the form.
constexpr int kDocNumberPlace = 7;
constexpr int kDocDatePlace = 8;

// The decimal text one greater than `digits`, as wide as it at least.
std::string Incremented(std::string digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return '1' + digits;
}

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string NextNumber(const OrderRecord& last, const CalendarDate& today) {
    const std::optional<CalendarDate> lastDate = ParseTypedDate(last.docDate.View());
    if (lastDate && lastDate->year < today.year) return "1";
    std::string_view number = last.docNumber.View();
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    return IsNumber(number) ? Incremented(std::string(number)) : std::string();
}

}  // namespace

OrderRecord NextOrder(const OrderRecord& last, const CalendarDate& today) {
    OrderRecord next;
    next.orgNameLine1 = last.orgNameLine1.View();
    next.orgNameLine2 = last.orgNameLine2.View();
    next.receiptOrgName = last.receiptOrgName.View();
    next.subdivision = last.subdivision.View();
    next.okpoCode = last.okpoCode.View();
    next.subdivisionCode = last.subdivisionCode.View();
    next.debitLine1 = last.debitLine1.View();
    next.debitLine2 = last.debitLine2.View();
    next.chiefAccountantName = last.chiefAccountantName.View();
    next.receiptChiefAccountant = last.receiptChiefAccountant.View();
    next.cashierName = last.cashierName.View();
    next.receiptCashier = last.receiptCashier.View();
    next.creditBlankLine1 = last.creditBlankLine1.View();
    next.creditBlankLine2 = last.creditBlankLine2.View();
    next.lastColumnLine1 = last.lastColumnLine1.View();
    next.lastColumnLine2 = last.lastColumnLine2.View();
    next.headerSpare1 = last.headerSpare1.View();
    next.headerSpare2 = last.headerSpare2.View();

    // Derived as typing them would derive them: in the places of the number and the date.
    const std::string number = NextNumber(last, today);
    next.docNumber = number;
    SyncReceipt(next, kDocNumberPlace, number);
    const std::string date = FormatDate(today);
    next.docDate = date;
    SyncReceipt(next, kDocDatePlace, date);
    return next;
}

}  // namespace pko
