#include "words/vat_text.h"

#include <cstdint>

#include "text/cp1251_literal.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

constexpr Cp1251Literal<16> kWithoutVat("Без налога (НДС)");
constexpr Cp1251Literal<4> kVatPrefix("НДС ");

int Percent(VatRate rate) {
    switch (rate) {
        case VatRate::k20:
            return 20;
        case VatRate::k10:
            return 10;
        case VatRate::k0:
        case VatRate::kNone:
            break;
    }
    return 0;
}

}  // namespace

std::optional<std::string> VatText(std::string_view typedAmount, VatRate rate) {
    const std::optional<std::int64_t> amount = TypedAmountInKopecks(typedAmount);
    if (!amount) return std::nullopt;
    if (rate == VatRate::kNone) return std::string(kWithoutVat.View());

    const std::int64_t percent = Percent(rate);
    const std::int64_t divisor = 100 + percent;
    // Half up: add half the divisor before the integer division.
    const std::int64_t tax = (*amount * percent * 2 + divisor) / (divisor * 2);
    const std::int64_t kopecks = tax % 100;
    std::string text(kVatPrefix.View());
    text += std::to_string(percent) + "% " + std::to_string(tax / 100) + "-";
    text += static_cast<char>('0' + kopecks / 10);
    text += static_cast<char>('0' + kopecks % 10);
    return text;
}

}  // namespace pko
