#include "words/amount_entry.h"

#include <cstddef>

#include "words/amount_words.h"
#include "words/break_line.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

constexpr std::uint8_t kOrderWordsWidth = 52;
constexpr std::uint8_t kReceiptWordsWidth = 30;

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
    TypedAmountBuffer buffer;
    const TypedAmount typed = NormalizeTypedAmount(text, buffer);
    if (typed.blank) {
        // Nothing but blanks: no amount, so no kopecks either.
        PutDigits(record, {}, {});
        PutWords(record, {});
        return;
    }
    const std::string_view amount = typed.amount;

    PutDigits(record, typed.rubles, typed.kopecks);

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
