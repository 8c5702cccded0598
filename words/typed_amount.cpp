#include "words/typed_amount.h"

#include <algorithm>

namespace pko {
namespace {

// The separators people type for the decimal point, replaced in this order, each once. The
// last is the Cyrillic small "р" of 12р50 in CP1251.
constexpr char kDecimalSeparators[] = {'=', '-', ',', '\xF0'};

// Kopecks fit a 64-bit integer up to this many ruble digits, with room for * 20 * 2.
constexpr std::size_t kMaxRubleDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

}  // namespace

TypedAmount NormalizeTypedAmount(std::string_view text, TypedAmountBuffer& buffer) {
    text = text.substr(0, kMaxTypedAmountLength);
    const auto typedEnd = std::remove_copy(text.begin(), text.end(), buffer.begin(), ' ');
    for (const char separator : kDecimalSeparators) {
        const auto found = std::find(buffer.begin(), typedEnd, separator);
        if (found != typedEnd) *found = '.';
    }

    std::size_t length = static_cast<std::size_t>(typedEnd - buffer.begin());
    const std::string_view typed(buffer.data(), length);
    const std::size_t point = typed.find('.');
    if (point == std::string_view::npos) {
        constexpr std::string_view kNoKopecks = ".00";
        length += kNoKopecks.copy(buffer.data() + length, kNoKopecks.size());
    }
    const std::string_view amount(buffer.data(), length);
    const std::size_t rublesLength = amount.find('.');
    return {amount, amount.substr(0, rublesLength), amount.substr(rublesLength + 1),
            typedEnd == buffer.begin()};
}

std::optional<std::int64_t> TypedAmountInKopecks(std::string_view text) {
    if (!std::any_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    TypedAmountBuffer buffer;
    const TypedAmount amount = NormalizeTypedAmount(text, buffer);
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

}  // namespace pko
