/*
 * Finds the highest order number of a year and a file that already holds a given number, and
 * writes the journal's remarks on repeated and skipped numbers. All three searches go through
 * NumberOf, so an entry that is unreadable, undated or without a readable number takes no part in
 * them. Numbers are compared within one year and by value. Nothing is kept between calls: each
 * result follows from the journal passed in.
 */
#include "files/order_numbers.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <system_error>

namespace pko {
namespace {

struct Numbered {
    int year = 0;
    OrderNumber number;
};

std::optional<Numbered> NumberOf(const OrderJournal& journal, std::size_t entry) {
    if (!journal.Readable(entry) || !journal.Date(entry)) return std::nullopt;
    const std::optional<OrderNumber> number =
        ReadOrderNumber(journal.Text(entry, JournalText::kNumber));
    if (!number) return std::nullopt;
    return Numbered{journal.Date(entry)->year, *number};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // An empty path matches no file, so an empty `except` in FileWithNumber excludes nothing.
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    // This sees through links and different spellings, but needs files that exist. For an order
    // not yet written the normalised absolute names decide: "/a/b/../1" equals "/a/1".
    if (std::filesystem::equivalent(a, b, error)) return true;
    return std::filesystem::absolute(a, error).lexically_normal() ==
           std::filesystem::absolute(b, error).lexically_normal();
}

// Needs from <= to. 5 and 5 give "Пропущен № 5", 5 and 6 give "Пропущены № 5, 6", 5 and 7 give
// "Пропущены № 5–7".
std::string Missing(std::uint64_t from, std::uint64_t to) {
    if (from == to) return "Пропущен № " + std::to_string(from);
    return "Пропущены № " + std::to_string(from) + (to == from + 1 ? ", " : "–") +
           std::to_string(to);
}

}  // namespace

std::optional<OrderNumber> HighestNumberOfYear(const OrderJournal& journal, int year) {
    std::optional<OrderNumber> highest;
    for (std::size_t entry = 0; entry < journal.size(); ++entry) {
        const std::optional<Numbered> numbered = NumberOf(journal, entry);
        if (!numbered || numbered->year != year) continue;
        const OrderNumber& number = numbered->number;
        // Among equal values the greater width wins: value 7 of width 3 replaces value 7 of width
        // 1. On a full tie the earlier entry stays.
        if (!highest || number.value > highest->value ||
            (number.value == highest->value && number.width > highest->width)) {
            highest = number;
        }
    }
    return highest;
}

std::optional<std::filesystem::path> FileWithNumber(const OrderJournal& journal,
                                                    const OrderNumber& number, int year,
                                                    const std::filesystem::path& except) {
    for (std::size_t entry = 0; entry < journal.size(); ++entry) {
        const std::optional<Numbered> numbered = NumberOf(journal, entry);
        // The width is not compared, so the same value written at another width still counts as
        // taken.
        if (!numbered || numbered->year != year || numbered->number.value != number.value) continue;
        if (!SameFile(journal.File(entry), except)) return journal.File(entry);
    }
    return std::nullopt;
}

std::vector<std::string> JournalNumberMarks(const OrderJournal& journal) {
    // Every entry of a (year, number), in the journal's order.
    std::map<std::pair<int, std::uint64_t>, std::vector<std::size_t>> holders;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (const std::optional<Numbered> numbered = NumberOf(journal, i)) {
            holders[{numbered->year, numbered->number.value}].push_back(i);
        }
    }

    // One text for each entry, at the entry's own index; it stays empty where there is nothing to
    // remark.
    std::vector<std::string> marks(journal.size());
    const auto add = [&marks](std::size_t entry, const std::string& text) {
        if (!marks[entry].empty()) marks[entry] += "; ";
        marks[entry] += text;
    };
    std::optional<std::pair<int, std::uint64_t>> previous;
    // The map runs by year, then by value, so a gap shows between neighbouring keys. With 3, 3 and
    // 7 in one year, both entries of 3 name each other and 7 gets "Пропущены № 4–6".
    for (const auto& [key, files] : holders) {
        const auto& [year, value] = key;
        if (files.size() > 1) {
            for (const std::size_t entry : files) {
                std::string others;
                for (const std::size_t other : files) {
                    if (other == entry) continue;
                    others +=
                        (others.empty() ? "«" : ", «") + std::string(journal.FileName(other)) + "»";
                }
                add(entry, "№ " + std::to_string(value) + " за " + std::to_string(year) +
                               " год есть и в " + others);
            }
        }
        // The year check keeps the last number of one year from being compared with the first of
        // the next. A year's first number has no predecessor here, so numbers below it are not
        // reported. The remark goes to the first entry in the journal holding the number after the
        // gap.
        if (previous && previous->first == year && previous->second + 1 < value) {
            add(files.front(),
                Missing(previous->second + 1, value - 1) + " за " + std::to_string(year) + " год");
        }
        previous = key;
    }
    return marks;
}

}  // namespace pko
