#include "words/vat_text.h"

#include <algorithm>
#include <cstdint>

#include "text/cp1251_literal.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

constexpr Cp1251Literal<16> kWithoutVat("Без налога (НДС)");
constexpr Cp1251Literal<4> kVatPrefix("НДС ");

// Kopecks fit a 64-bit integer up to this many ruble digits, with room for * 20 * 2.
constexpr std::size_t kMaxRubleDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

std::optional<std::int64_t> AmountInKopecks(std::string_view typedAmount) {
    TypedAmountBuffer buffer;
    const TypedAmount amount = NormalizeTypedAmount(typedAmount, buffer);
    if (!std::any_of(typedAmount.begin(), typedAmount.end(), IsDigit)) return std::nullopt;
    if (amount.rubles.size() > kMaxRubleDigits || amount.kopecks.size() > 2) return std::nullopt;
    if (!AllDigits(amount.rubles) || !AllDigits(amount.kopecks)) return std::nullopt;
    std::int64_t kopecks = 0;
    for (const char digit : amount.rubles) kopecks = kopecks * 10 + (digit - '0');
    // "12,5" is twelve rubles fifty.
    for (std::size_t i = 0; i < 2; ++i) {
        kopecks = kopecks * 10 + (i < amount.kopecks.size() ? amount.kopecks[i] - '0' : 0);
    }
    return kopecks;
}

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
    const std::optional<std::int64_t> amount = AmountInKopecks(typedAmount);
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
