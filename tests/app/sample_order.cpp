/*
 * Builds a filled-in order from a table of field names and texts. Each name is resolved to a field
 * index, and its text is converted from UTF-8 to CP1251 before being assigned to the record.
 */
#include "sample_order.h"

#include <string_view>

#include "text/code_pages.h"

namespace pko::test {
namespace {

struct SampleField {
    std::string_view name;
    std::string_view utf8;
};

// Related entries must be changed together, since the loop below derives none from another:
// "1250.50" reappears as "1250" rubles, "50" kopecks and the amount in words. The receipt splits
// some texts over two lines, so its basis lines together repeat basisLine1.
constexpr SampleField kSampleFields[] = {
    {"orgNameLine1", "ООО \"Ромашка\""},
    {"receiptOrgName", "ООО \"Ромашка\""},
    {"subdivision", "Бухгалтерия"},
    {"okpoCode", "12345678"},
    {"docNumber", "17"},
    {"receiptDocNumber", "17"},
    {"docDate", "05.03.2024"},
    {"receiptDay", "05"},
    {"receiptMonthYear", "марта 2024"},
    {"debitLine1", "50"},
    {"corrAccountLine1", "62"},
    {"amountText", "1250.50"},
    {"payerName", "Иванов Иван Иванович"},
    {"receiptPayerLine1", "Иванов Иван Иванович"},
    {"basisLine1", "Оплата по договору № 5 от 01.03.2024"},
    {"receiptBasisLine1", "Оплата по договору № 5"},
    {"receiptBasisLine2", "от 01.03.2024"},
    {"amountWordsLine1", "Одна тысяча двести пятьдесят рублей"},
    {"receiptWordsLine1", "Одна тысяча двести пятьдесят"},
    {"receiptWordsLine2", "рублей"},
    {"receiptRubles", "1250"},
    {"kopecks", "50"},
    {"receiptKopecks", "50"},
    {"receiptWordsKopecks", "50"},
    {"including", "НДС не облагается"},
    {"receiptIncluding", "НДС не облагается"},
    {"attachment", "Договор № 5"},
    {"chiefAccountantName", "Петрова А.С."},
    {"cashierName", "Сидорова Е.В."},
    {"receiptChiefAccountant", "Петрова А.С."},
    {"receiptCashier", "Сидорова Е.В."},
};

}  // namespace

OrderRecord SampleOrder() {
    OrderRecord record;
    for (const SampleField& field : kSampleFields) {
        // Names must match the order's field names, because the lookup is by text and not checked
        // by the compiler.
        record.AssignField(OrderFieldIndex(field.name), Utf8ToCp1251(field.utf8).text);
    }
    return record;
}

}  // namespace pko::test
