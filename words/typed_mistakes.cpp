/*
 * Checks an order's date and amount as typed and words what is wrong with them. DateMistake and
 * AmountMistake each return the first problem they meet, or nothing; OrderMistakes runs both on a
 * stored order and makes sentences of the results.
 */
#include "words/typed_mistakes.h"

#include <algorithm>

#include "text/code_pages.h"
#include "words/amount_entry.h"
#include "words/amount_words.h"
#include "words/calendar_date.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

// True for an empty text too.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The sentence's form of a mark: its first letter small. The marks are ours and start with a
// Cyrillic capital, two bytes in UTF-8.
std::string WithSmallFirstLetter(std::string_view mark) {
    std::string text(mark);
    if (text.size() < 2 || static_cast<unsigned char>(text[0]) != 0xD0) return text;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second >= 0x90 && second <= 0x9F) {  // А..П
        // Д is D0 94 and becomes D0 B4, the small д.
        text[1] = static_cast<char>(second + 0x20);
    } else if (second >= 0xA0 && second <= 0xAF) {  // Р..Я
        // The small letters from р on have the lead byte D1: С, D0 A1, becomes D1 81.
        text[0] = static_cast<char>(0xD1);
        text[1] = static_cast<char>(second - 0x20);
    }
    return text;
}

}  // namespace

std::optional<std::string_view> DateMistake(std::string_view typed) {
    if (IsBlank(typed)) return std::nullopt;
    const std::optional<CalendarDate> date = ParseTypedDate(typed);
    if (!date) return "Дата пишется цифрами: ДД.ММ.ГГГГ";
    // Tested before the whole date, so 15.13.2000 is told about its month and not its day.
    if (date->month < 1 || date->month > 12) return "Такого месяца нет";
    if (!IsRealDate(*date)) return "Такого дня нет";
    // Counts the characters after the last point: "15.03.26" gives 8 - 5 - 1 = 2.
    if (typed.size() - typed.rfind('.') - 1 == 2) return "Год пишется четырьмя цифрами: ДД.ММ.ГГГГ";
    return std::nullopt;
}

std::optional<std::string_view> AmountMistake(std::string_view typed) {
    // `amount` views this buffer, which therefore has to outlive its use.
    TypedAmountBuffer buffer;
    const TypedAmount amount = ReadTypedAmount(typed, buffer);
    if (amount.blank) return std::nullopt;
    // The words are spelled only for an amount that reads without a mistake.
    if (amount.mistake) return amount.mistake;
    NumberWordsBuffer words;
    std::string_view spelled = SpellNumberInto(CheckAmount(amount.amount).rubles, words);
    spelled.remove_prefix(1);
    if (!LayOutAmountWords(spelled).whole) return "Сумма прописью не помещается в квитанцию";
    return std::nullopt;
}

std::vector<std::string> OrderMistakes(const OrderRecord& order) {
    const struct {
        std::string_view field;
        std::string_view value;
        std::optional<std::string_view> mistake;
    } checks[] = {
        {"Дата", order.docDate.View(), DateMistake(order.docDate.View())},
        {"Сумма", order.amountText.View(), AmountMistake(order.amountText.View())},
    };
    std::vector<std::string> mistakes;
    for (const auto& check : checks) {
        if (!check.mistake) continue;
        // The value is converted from the record's CP1251, because the rest of the sentence is
        // UTF-8.
        mistakes.push_back(std::string(check.field) + " «" + Cp1251ToUtf8(check.value) +
                           "»: " + WithSmallFirstLetter(*check.mistake) + ".");
    }
    return mistakes;
}

}  // namespace pko
