#include "words/typed_mistakes.h"

#include <algorithm>

#include "words/amount_words.h"
#include "words/calendar_date.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

std::optional<std::string_view> DateMistake(std::string_view typed) {
    if (IsBlank(typed)) return std::nullopt;
    const std::optional<CalendarDate> date = ParseTypedDate(typed);
    if (!date) return "Дата пишется цифрами: ДД.ММ.ГГГГ";
    if (date->month < 1 || date->month > 12) return "Такого месяца нет";
    if (!IsRealDate(*date)) return "Такого дня в этом месяце нет";
    return std::nullopt;
}

std::optional<std::string_view> AmountMistake(std::string_view typed) {
    if (IsBlank(typed)) return std::nullopt;
    TypedAmountBuffer buffer;
    switch (CheckAmount(NormalizeTypedAmount(typed, buffer).amount).code) {
        case kAmountNotANumber:
            return "В сумме могут быть только цифры и одна запятая";
        case kRublesTooLong:
            return "Слишком много цифр рублей: прописью сумма не пишется";
        case kKopecksTooLong:
            return "Слишком много цифр копеек";
        default:
            return std::nullopt;
    }
}

}  // namespace pko
