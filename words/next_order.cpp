/*
 * Builds the order that follows a given one, and gives existing orders new numbers. NextOrder
 * starts from a fresh record, copies over what stays the same, then writes the number and the
 * date, following each with SyncReceipt so that the receipt gets its copies. Renumber repeats just
 * the number step.
 */
#include "words/next_order.h"

#include <string>

#include "order/form_place.h"
#include "words/receipt_sync.h"

namespace pko {
namespace {

std::string NextNumber(const OrderRecord& last, const CalendarDate& today,
                       const std::optional<OrderNumber>& highestOfYear) {
    // With a highest number given, neither the date nor the number of `last` is looked at.
    if (highestOfYear) return FormatOrderNumber(NumberAfter(*highestOfYear));
    const std::optional<CalendarDate> lastDate = ParseTypedDate(last.docDate.View());
    // Only an earlier year restarts the count. A date in the same or a later year, or one that
    // cannot be read, goes on to the last number.
    if (lastDate && lastDate->year < today.year) return "1";
    const std::optional<OrderNumber> number = ReadOrderNumber(last.docNumber.View());
    // "0099" is read as 99 with width 4 and gives "0100"; "41/к" is no number and gives "1".
    return number ? FormatOrderNumber(NumberAfter(*number)) : "1";
}

}  // namespace

OrderRecord NextOrder(const OrderRecord& last, const CalendarDate& today,
                      const std::optional<OrderNumber>& highestOfYear) {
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
    const std::string number = NextNumber(last, today, highestOfYear);
    next.docNumber = number;
    // SyncReceipt writes the copies only, so the field itself is set beside the call.
    SyncReceipt(next, FormPlace::kDocNumber, number);
    const std::string date = FormatDate(today);
    next.docDate = date;
    SyncReceipt(next, FormPlace::kDocDate, date);
    return next;
}

void Renumber(OrderRecord& order, const OrderNumber& number) {
    const std::string text = FormatOrderNumber(number);
    order.docNumber = text;
    SyncReceipt(order, FormPlace::kDocNumber, text);
}

}  // namespace pko
