#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "words/calendar_date.h"

namespace pko {

// A rate a cash order states its VAT at: a percent, or none at all ("Без НДС").
struct VatRate {
    int percent = 0;
    bool none = false;

    friend bool operator==(const VatRate&, const VatRate&) = default;
};
inline constexpr VatRate kWithoutVat{0, true};

// The rates the tax code gives on `day`, the general rate first and "Без НДС" last:
// from 2026 22, 10, 7, 5 and 0 %; in 2025 20, 10, 7, 5 and 0 %; from 2019 20, 10 and 0 %;
// before that 18, 10 and 0 %.
std::span<const VatRate> VatRatesOn(const CalendarDate& day);

// The text of "В том числе" for an amount as typed (CP1251): "НДС 22% 222-63" for the tax
// contained in the amount, amount * rate / (100 + rate) rounded half up to the kopeck, or
// "Без налога (НДС)". No value when the amount cannot be read (TypedAmountInKopecks).
std::optional<std::string> VatText(std::string_view typedAmount, VatRate rate);

}  // namespace pko
