#include "words/typed_amount.h"

#include <algorithm>
#include <iterator>

#include "words/amount_words.h"

namespace pko {
namespace {

// The separators people type for the decimal point, replaced in this order, each once. The
// last is the Cyrillic small "р" of 12р50 in CP1251.
constexpr char kDecimalSeparators[] = {'=', '-', ',', '\xF0'};

bool IsSeparator(char c) {
    return c == '.' || std::find(std::begin(kDecimalSeparators), std::end(kDecimalSeparators), c) !=
                           std::end(kDecimalSeparators);
}

constexpr std::string_view kZeroAmount = "Сумма равна нулю";

bool AllZeros(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// What the typed text shows before its separators become points.
struct AsTyped {
    bool minus = false;
    bool severalSeparators = false;
};

std::optional<std::string_view> MistakeOf(const AsTyped& typed, const TypedAmount& read) {
    if (typed.minus) return "Сумма с минусом: в приходный ордер пишется полученная сумма";
    if (typed.severalSeparators) return "В сумме больше одного разделителя рублей и копеек";
    switch (CheckAmount(read.amount).code) {
        case kAmountNotANumber:
            return "В сумме могут быть только цифры и одна запятая";
        case kRublesTooLong:
            return "Слишком много цифр рублей: прописью сумма не пишется";
        default:
            break;
    }
    if (read.kopecks.size() > 2) return "Больше двух цифр копеек";
    if (AllZeros(read.rubles) && AllZeros(read.kopecks)) return kZeroAmount;
    return std::nullopt;
}

void Split(TypedAmount& read, std::string_view amount) {
    read.amount = amount;
    const std::size_t rublesLength = amount.find('.');
    read.rubles = amount.substr(0, rublesLength);
    read.kopecks = amount.substr(rublesLength + 1);
}

// Only for an amount without a mistake: digits around the point, at most two after it.
std::int64_t Kopecks(std::string_view rubles, std::string_view kopecks) {
    std::int64_t value = 0;
    for (const char digit : rubles) value = value * 10 + (digit - '0');
    for (std::size_t i = 0; i < 2; ++i) {
        value = value * 10 + (i < kopecks.size() ? kopecks[i] - '0' : 0);
    }
    return value;
}

}  // namespace

TypedAmount ReadTypedAmount(std::string_view text, TypedAmountBuffer& buffer) {
    text = text.substr(0, kMaxTypedAmountLength);
    const auto typedEnd = std::remove_copy(text.begin(), text.end(), buffer.begin(), ' ');
    std::size_t length = static_cast<std::size_t>(typedEnd - buffer.begin());
    TypedAmount read;
    read.blank = length == 0;
    const AsTyped typed{length > 0 && buffer[0] == '-',
                        std::count_if(buffer.begin(), typedEnd, IsSeparator) > 1};

    for (const char separator : kDecimalSeparators) {
        const auto found = std::find(buffer.begin(), typedEnd, separator);
        if (found != typedEnd) *found = '.';
    }
    if (std::find(buffer.begin(), typedEnd, '.') == typedEnd) {
        constexpr std::string_view kNoKopecks = ".00";
        length += kNoKopecks.copy(buffer.data() + length, kNoKopecks.size());
    }
    Split(read, std::string_view(buffer.data(), length));
    if (read.blank) return read;

    read.mistake = MistakeOf(typed, read);
    // Nothing but zeros is a mistake, and yet an amount: no money at all.
    const bool zero = read.mistake == kZeroAmount;
    if (read.mistake && !zero) return read;
    if (!zero && read.kopecks.size() == 1) {
        // "12,5" is twelve rubles fifty.
        buffer[length++] = '0';
        Split(read, std::string_view(buffer.data(), length));
    }
    read.inKopecks = Kopecks(read.rubles, read.kopecks);
    return read;
}

std::optional<std::int64_t> TypedAmountInKopecks(std::string_view text) {
    TypedAmountBuffer buffer;
    return ReadTypedAmount(text, buffer).inKopecks;
}

}  // namespace pko
