#include "words/typed_amount.h"

#include <algorithm>

namespace pko {
namespace {

// The separators people type for the decimal point, replaced in this order, each once. The
// last is the Cyrillic small "р" of 12р50 in CP1251.
constexpr char kDecimalSeparators[] = {'=', '-', ',', '\xF0'};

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
    return {amount, amount.substr(0, rublesLength), amount.substr(rublesLength + 1)};
}

}  // namespace pko
