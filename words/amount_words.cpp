/*
 * Checks an amount and spells its rubles in Russian. CheckAmount accepts digits and at most one
 * point and returns a view of the rubles; SpellNumberInto pads them to 15 digits and walks five
 * groups of three from the highest, writing words into the caller's buffer. AmountWords joins the
 * two and replaces its argument only on success. The returned views own nothing, so the amount and
 * the buffer must outlive them.
 */
#include "words/amount_words.h"

#include <algorithm>

#include "words/number_words.h"

namespace pko {
namespace {

constexpr std::size_t kGroupCount = 5;

std::size_t DigitValue(char c) {
    return c >= '0' && c <= '9' ? static_cast<std::size_t>(c - '0') : 0;
}

// The form follows the last two digits: 21 takes kOne and 22 kFew, but 11 to 14 take kMany, so the
// tens are tested first.
GroupForm FormAfter(std::size_t tens, std::size_t units) {
    if (tens == 1) return GroupForm::kMany;
    if (units == 1) return GroupForm::kOne;
    if (units >= 2 && units <= 4) return GroupForm::kFew;
    return GroupForm::kMany;
}

class WordsWriter {
  public:
    explicit WordsWriter(NumberWordsBuffer& buffer) : buffer_(buffer) {}

    // Relies on the size of NumberWordsBuffer for room: a group may append at most four words.
    void Append(std::string_view word) {
        buffer_[length_++] = ' ';
        length_ += word.copy(buffer_.data() + length_, word.size());
    }

    void EndWithSpace() {
        // The units group's empty word has already left a space at the end; a number ending in
        // another group has not.
        if (length_ == 0 || buffer_[length_ - 1] != ' ') buffer_[length_++] = ' ';
    }

    std::string_view Text() const { return {buffer_.data(), length_}; }

  private:
    NumberWordsBuffer& buffer_;
    std::size_t length_ = 0;
};

}  // namespace

std::string_view SpellNumberInto(std::string_view digits, NumberWordsBuffer& buffer) {
    std::array<char, kMaxAmountDigits> padded;
    padded.fill('0');
    const std::size_t kept = std::min(digits.size(), kMaxAmountDigits);
    // Right-aligned over zeros, so "1012" ends as the groups 001 and 012; of a longer text the
    // last 15 characters stay.
    std::copy(digits.end() - static_cast<std::ptrdiff_t>(kept), digits.end(),
              padded.end() - static_cast<std::ptrdiff_t>(kept));

    WordsWriter words(buffer);
    for (std::size_t group = 0; group < kGroupCount; ++group) {
        const std::size_t hundreds = DigitValue(padded[group * 3]);
        const std::size_t tens = DigitValue(padded[group * 3 + 1]);
        const std::size_t units = DigitValue(padded[group * 3 + 2]);
        // A group of zeros gets no words, not even its group word; with all five zero, only the
        // closing space is written.
        if (hundreds == 0 && tens == 0 && units == 0) continue;

        const bool feminine = group == static_cast<std::size_t>(NumberGroup::kThousands);
        if (hundreds > 0) words.Append(HundredWords[hundreds]);
        if (tens == 1) {
            words.Append(UnitWords[10 + units]);
        } else {
            if (tens >= 2) words.Append(TenWords[tens]);
            if (units > 0) words.Append(feminine ? UnitWordsFeminine[units] : UnitWords[units]);
        }
        // The units group's word is empty but still takes its space.
        words.Append(GroupWords[group][static_cast<std::size_t>(FormAfter(tens, units))]);
    }
    words.EndWithSpace();
    return words.Text();
}

std::string SpellNumber(std::string_view digits) {
    NumberWordsBuffer buffer;
    return std::string(SpellNumberInto(digits, buffer));
}

AmountCheck CheckAmount(std::string_view amount) {
    std::size_t points = 0;
    for (const char c : amount) {
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            return {kAmountNotANumber, {}};
        }
    }
    if (points > 1) return {kAmountNotANumber, {}};

    const std::size_t point = amount.find('.');
    const std::string_view rubles = amount.substr(0, point);
    const std::string_view kopecks =
        point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
    if (rubles.size() > kMaxAmountDigits) return {kRublesTooLong, {}};
    if (kopecks.size() > kMaxAmountDigits) return {kKopecksTooLong, {}};
    return {kAmountSpelled, rubles};
}

std::uint8_t AmountWords(std::string& amount) {
    const AmountCheck check = CheckAmount(amount);
    if (check.code != kAmountSpelled) return check.code;
    NumberWordsBuffer buffer;
    // The words are built in the buffer first: the rubles still view the amount.
    amount.assign(SpellNumberInto(check.rubles, buffer));
    return kAmountSpelled;
}

}  // namespace pko
