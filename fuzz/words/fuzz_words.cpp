// Arbitrary text as a typed amount and as a typed date: both run on every keystroke.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "order/order_record.h"
#include "words/amount_entry.h"
#include "words/date_words.h"
#include "words/month_names.h"
#include "words/number_words.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

template <std::size_t Count>
void AddWords(std::set<std::string, std::less<>>& words, const pko::WordTable<Count>& table) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (!table[i].empty()) words.emplace(table[i]);
    }
}

const std::set<std::string, std::less<>>& AmountWordSet() {
    static const auto words = [] {
        std::set<std::string, std::less<>> all;
        AddWords(all, pko::UnitWords);
        AddWords(all, pko::UnitWordsFeminine);
        AddWords(all, pko::TenWords);
        AddWords(all, pko::HundredWords);
        for (const auto& group : pko::GroupWords) AddWords(all, group);
        return all;
    }();
    return words;
}

bool IsWord(std::string_view word) { return AmountWordSet().contains(word); }

bool StartsAWord(std::string_view part) {
    const auto& words = AmountWordSet();
    const auto next = words.lower_bound(part);
    return next != words.end() && std::string_view(*next).starts_with(part);
}

// A words line holds table words, one space after each; only its last word may be cut short
// (by the line's capacity, or where the receipt's third line takes what fits).
void CheckWordsLine(std::string_view line) {
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        if (space == std::string_view::npos) {
            Check(StartsAWord(word));
            return;
        }
        Check(IsWord(word));
        line.remove_prefix(space + 1);
    }
}

void CheckWithinCapacity(const pko::OrderRecord& record) {
    for (std::size_t i = 0; i < pko::kOrderFieldCount; ++i) {
        Check(record.FieldText(i).size() <= pko::kOrderFieldLayout[i].capacity);
    }
}

void CheckAmount(std::string_view text) {
    pko::OrderRecord record{};
    record.Clear();
    record.amountText = "unchanged";
    record.payerName = "unchanged";
    pko::ApplyAmountText(record, text);
    CheckWithinCapacity(record);
    Check(record.amountText.View() == "unchanged" && record.payerName.View() == "unchanged");
    Check(record.kopecks.View().size() <= 2);
    Check(record.receiptKopecks.View() == record.kopecks.View());
    Check(record.receiptWordsKopecks.View() == record.kopecks.View());
    for (const std::string_view line :
         {record.amountWordsLine1.View(), record.amountWordsLine2.View(),
          record.receiptWordsLine1.View(), record.receiptWordsLine2.View(),
          record.receiptWordsLine3.View()}) {
        CheckWordsLine(line);
    }
    // Both parts of the form carry the same words.
    const std::string order =
        std::string(record.amountWordsLine1.View()) + std::string(record.amountWordsLine2.View());
    const std::string receipt = std::string(record.receiptWordsLine1.View()) +
                                std::string(record.receiptWordsLine2.View()) +
                                std::string(record.receiptWordsLine3.View());
    const std::size_t common = std::min(order.size(), receipt.size());
    Check(order.substr(0, common) == receipt.substr(0, common));
}

bool IsMonthName(std::string_view month) {
    for (std::size_t m = 1; m <= 12; ++m) {
        if (pko::MonthNames[m] == month) return true;
    }
    return false;
}

void CheckDate(std::string_view text) {
    std::string day = "x";
    std::string month = "x";
    std::string year = "x";
    pko::DateWords(text, day, month, year);
    // Every part comes from the text, except a month number turned into its name.
    Check(text.find(day) != std::string_view::npos);
    Check(text.find(year) != std::string_view::npos);
    Check(IsMonthName(month) || (month.size() <= 2 && text.find(month) != std::string_view::npos));
    Check(year.size() <= 4);
    const std::size_t points = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
    if (points == 0) Check(month.empty() && year.empty());
    // Only a date with a single point keeps a day longer than the day's field.
    if (points != 1) Check(day.size() <= decltype(pko::OrderRecord::receiptDay)::kCapacity);
    // The month's name and the year always fit the receipt's "month year" field.
    Check(month.size() + 1 + year.size() <=
          decltype(pko::OrderRecord::receiptMonthYear)::kCapacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckAmount(text);
    CheckDate(text);
    return 0;
}
