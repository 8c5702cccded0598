#include "words/amount_entry.h"

#include <cstddef>

#include "words/amount_words.h"
#include "words/break_line.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

constexpr std::uint8_t kOrderWordsWidth = 52;
constexpr std::uint8_t kReceiptWordsWidth = 30;
// The last lines of both parts are as long as their fields.
constexpr std::size_t kOrderLastLineLength = 45;
constexpr std::size_t kReceiptLastLineLength = 13;

// The head of `text` that breaks after its last whole word within `length` characters; the
// blank after that word may be the first character left out. Sets `whole` false when
// something is left.
std::string_view WholeWords(std::string_view text, std::size_t length, bool& whole) {
    if (text.size() <= length || (text.size() == length + 1 && text.back() == ' ')) return text;
    whole = false;
    const std::size_t space = text.rfind(' ', length);
    return space == std::string_view::npos ? std::string_view() : text.substr(0, space + 1);
}

std::string_view TakeLine(std::string_view& text, std::uint8_t width) {
    const std::size_t head = BreakPoint(text, width);
    const std::string_view line = text.substr(0, head);
    text.remove_prefix(head);
    return line;
}

void PutDigits(OrderRecord& record, std::string_view rubles, std::string_view kopecks) {
    record.receiptRubles = rubles;
    record.kopecks = kopecks;
    record.receiptKopecks = kopecks;
    record.receiptWordsKopecks = kopecks;
}

void PutWords(OrderRecord& record, const AmountWordsLines& lines) {
    record.amountWordsLine1 = lines.order[0];
    record.amountWordsLine2 = lines.order[1];
    record.receiptWordsLine1 = lines.receipt[0];
    record.receiptWordsLine2 = lines.receipt[1];
    record.receiptWordsLine3 = lines.receipt[2];
}

}  // namespace

AmountWordsLines LayOutAmountWords(std::string_view words) {
    AmountWordsLines lines;
    std::string_view order = words;
    lines.order[0] = TakeLine(order, kOrderWordsWidth);
    lines.order[1] = WholeWords(order, kOrderLastLineLength, lines.whole);

    std::string_view receipt = words;
    lines.receipt[0] = TakeLine(receipt, kReceiptWordsWidth);
    lines.receipt[1] = TakeLine(receipt, kReceiptWordsWidth);
    lines.receipt[2] = WholeWords(receipt, kReceiptLastLineLength, lines.whole);
    return lines;
}

void ApplyAmountText(OrderRecord& record, std::string_view text) {
    TypedAmountBuffer buffer;
    const TypedAmount typed = ReadTypedAmount(text, buffer);
    if (typed.blank) {
        // Nothing but blanks: no amount, so no kopecks either.
        PutDigits(record, {}, {});
        PutWords(record, {});
        return;
    }
    PutDigits(record, typed.rubles, typed.kopecks);

    const AmountCheck check = CheckAmount(typed.amount);
    if (check.code != kAmountSpelled) {
        PutWords(record, {});
        return;
    }
    NumberWordsBuffer wordsBuffer;
    std::string_view words = SpellNumberInto(check.rubles, wordsBuffer);
    words.remove_prefix(1);  // the space before the first word
    PutWords(record, LayOutAmountWords(words));
}

}  // namespace pko
