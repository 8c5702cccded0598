/*
 * Picks the VAT rates for a date from a table of periods and writes the tax contained in a typed
 * amount as CP1251 text. The rate lookup and the text builder share no state, so the builder does
 * not check that its rate was in force.
 */
#include "words/vat_text.h"

#include <cstdint>
#include <iterator>
#include <tuple>

#include "text/cp1251_literal.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

constexpr Cp1251Literal<16> kWithoutVatText("Без налога (НДС)");
constexpr Cp1251Literal<4> kVatPrefix("НДС ");

// The rates in force from each date on, the latest first.
struct VatPeriod {
    CalendarDate from;
    VatRate rates[7];
    // Unfilled slots of `rates` read as a 0 % rate, so this must equal the number listed.
    std::size_t count;
};
constexpr VatPeriod kVatPeriods[] = {
    {{2026, 1, 1}, {{22}, {10}, {7}, {5}, {0}, kWithoutVat}, 6},
    {{2025, 1, 1}, {{20}, {10}, {7}, {5}, {0}, kWithoutVat}, 6},
    {{2019, 1, 1}, {{20}, {10}, {0}, kWithoutVat}, 4},
    {{0, 1, 1}, {{18}, {10}, {0}, kWithoutVat}, 4},
};

bool NotBefore(const CalendarDate& day, const CalendarDate& from) {
    return std::tie(day.year, day.month, day.day) >= std::tie(from.year, from.month, from.day);
}

}  // namespace

std::span<const VatRate> VatRatesOn(const CalendarDate& day) {
    // By reference: the returned span points into the static table, not a copy.
    for (const VatPeriod& period : kVatPeriods) {
        if (NotBefore(day, period.from)) return {period.rates, period.count};
    }
    const VatPeriod& first = kVatPeriods[std::size(kVatPeriods) - 1];
    return {first.rates, first.count};
}

std::optional<std::string> VatText(std::string_view typedAmount, VatRate rate) {
    const std::optional<std::int64_t> amount = TypedAmountInKopecks(typedAmount);
    // Tested before the rate, so an unreadable amount gives no value even without VAT.
    if (!amount) return std::nullopt;
    if (rate.none) return std::string(kWithoutVatText.View());

    const std::int64_t percent = rate.percent;
    // 100-00 at 20 %: (10000 * 20 * 2 + 120) / 240 = 1667, written "16-67".
    const std::int64_t divisor = 100 + percent;
    // Half up: add half the divisor before the integer division.
    const std::int64_t tax = (*amount * percent * 2 + divisor) / (divisor * 2);
    const std::int64_t kopecks = tax % 100;
    std::string text(kVatPrefix.View());
    text += std::to_string(percent) + "% " + std::to_string(tax / 100) + "-";
    // Two separate digits keep the leading zero: 5 kopecks gives "05".
    text += static_cast<char>('0' + kopecks / 10);
    text += static_cast<char>('0' + kopecks % 10);
    return text;
}

}  // namespace pko
