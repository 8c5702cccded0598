#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pko {

// The rates a cash order states its VAT at; kNone is "Без НДС".
enum class VatRate { k20, k10, k0, kNone };

// The text of "В том числе" for an amount as typed (CP1251): "НДС 20% 205-76" for the tax
// contained in the amount, amount * rate / (100 + rate) rounded half up to the kopeck, or
// "Без налога (НДС)". No value when the amount cannot be read as rubles and at most two
// digits of kopecks (the typed forms the amount entry takes, 1 234,56 or 12р50).
std::optional<std::string> VatText(std::string_view typedAmount, VatRate rate);

}  // namespace pko
