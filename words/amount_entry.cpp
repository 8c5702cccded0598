#include "words/amount_entry.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "words/amount_words.h"
#include "words/break_line.h"

namespace pko {
namespace {

constexpr std::size_t kMaxTypedLength = 255;
constexpr std::uint8_t kOrderWordsWidth = 52;
constexpr std::uint8_t kReceiptWordsWidth = 30;

// The separators people type for the decimal point, replaced in this order, each once. The
// last is the Cyrillic small "р" of 12р50 in CP1251.
constexpr char kDecimalSeparators[] = {'=', '-', ',', '\xF0'};

void PutDigits(OrderRecord& record, std::string_view rubles, std::string_view kopecks) {
    record.receiptRubles = rubles;
    record.kopecks = kopecks;
    record.receiptKopecks = kopecks;
    record.receiptWordsKopecks = kopecks;
}

void PutWords(OrderRecord& record, std::string_view words) {
    const std::size_t orderHead = BreakPoint(words, kOrderWordsWidth);
    record.amountWordsLine1 = words.substr(0, orderHead);
    record.amountWordsLine2 = words.substr(orderHead);

    const std::size_t receiptHead = BreakPoint(words, kReceiptWordsWidth);
    record.receiptWordsLine1 = words.substr(0, receiptHead);
    const std::string_view rest = words.substr(receiptHead);
    const std::size_t secondHead = BreakPoint(rest, kReceiptWordsWidth);
    record.receiptWordsLine2 = rest.substr(0, secondHead);
    // The third line takes what fits, in the middle of a word if need be.
    record.receiptWordsLine3 = rest.substr(secondHead);
}

}  // namespace

void ApplyAmountText(OrderRecord& record, std::string_view text) {
    // Room for the typed text and the ".00" added when it has no point.
    std::array<char, kMaxTypedLength + 3> buffer;
    text = text.substr(0, kMaxTypedLength);
    const auto typedEnd = std::remove_copy(text.begin(), text.end(), buffer.begin(), ' ');
    for (const char separator : kDecimalSeparators) {
        const auto found = std::find(buffer.begin(), typedEnd, separator);
        if (found != typedEnd) *found = '.';
    }

    std::size_t length = static_cast<std::size_t>(typedEnd - buffer.begin());
    if (length == 0) {
        // Nothing but blanks: no amount, so no kopecks either.
        PutDigits(record, {}, {});
        PutWords(record, {});
        return;
    }
    const std::string_view typed(buffer.data(), length);
    const std::size_t point = typed.find('.');
    const std::string_view rubles = typed.substr(0, point);
    if (point == std::string_view::npos) {
        constexpr std::string_view kNoKopecks = ".00";
        length += kNoKopecks.copy(buffer.data() + length, kNoKopecks.size());
    }
    // The amount is now rubles, a point and the kopecks, whatever was typed.
    const std::string_view amount(buffer.data(), length);
    const std::string_view kopecks = amount.substr(rubles.size() + 1);

    PutDigits(record, rubles, kopecks);

    const AmountCheck check = CheckAmount(amount);
    if (check.code != kAmountSpelled) {
        PutWords(record, {});
        return;
    }
    NumberWordsBuffer wordsBuffer;
    std::string_view words = SpellNumberInto(check.rubles, wordsBuffer);
    words.remove_prefix(1);  // the space before the first word
    PutWords(record, words);
}

}  // namespace pko
