/*
 * Works out from a journal's entries which order numbers are taken, repeated or skipped. The three
 * functions get an entry's year and number through NumberOf, so an entry it turns down is passed
 * over by them all. Two of them scan the journal in its own order and keep nothing between calls;
 * JournalNumberMarks sorts a list of keys once and writes its findings back by entry index, so its
 * result lines up with the journal.
 */
#include "journal/order_numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <tuple>
#include <vector>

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

// An empty path matches nothing, so FileWithNumber with its default `except` leaves no file out.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    // `equivalent` cannot match paths that do not exist. Comparing the absolute, normalised paths
    // as text covers that case: "a/../b.zet" and "b.zet" are still one file.
    return std::filesystem::absolute(a, error).lexically_normal() ==
           std::filesystem::absolute(b, error).lexically_normal();
}

// Both ends are themselves missing, with from <= to: 5 and 5 give "№ 5", 5 and 6 give "№ 5, 6", 5
// and 8 give "№ 5–8".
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
        // Of two entries with value 7 and widths 1 and 3, the one with width 3 is returned,
        // whichever comes first in the journal.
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
        if (!numbered || numbered->year != year || numbered->number.value != number.value) continue;
        // Year and value are compared first because SameFile may ask the disk; that way it runs
        // for matching orders, not for the whole journal. The width plays no part in the match.
        if (!SameFile(journal.File(entry), except)) return journal.File(entry);
    }
    return std::nullopt;
}

std::vector<std::string> JournalNumberMarks(const OrderJournal& journal) {
    // Every numbered entry by organisation (the register numbers each apart; a folder has
    // one), year and number, the journal's order kept among equals: one sort, not a tree of
    // lists, for a journal of a hundred thousand orders.
    struct Held {
        std::string_view organisation;
        int year;
        std::uint64_t value;
        std::size_t entry;
    };
    std::vector<Held> held;
    held.reserve(journal.size());
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (const std::optional<Numbered> numbered = NumberOf(journal, i)) {
            held.push_back({journal.Organisation(i), numbered->year, numbered->number.value, i});
        }
    }
    // The entry index as last key makes all keys distinct, so std::sort, which is not stable,
    // still leaves equal numbers in the journal's order.
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        return std::tie(a.organisation, a.year, a.value, a.entry) <
               std::tie(b.organisation, b.year, b.value, b.entry);
    });

    std::vector<std::string> marks(journal.size());
    const auto add = [&marks](std::size_t entry, const std::string& text) {
        if (!marks[entry].empty()) marks[entry] += "; ";
        marks[entry] += text;
    };
    // Each round takes the run [first, end) of one number. With 3, 3, 7 in a year, the first run
    // marks both 3s with each other's file; the second finds 3 just before it and marks 7 with "№
    // 4–6".
    for (std::size_t first = 0, end = 0; first < held.size(); first = end) {
        const auto [organisation, year, value, firstEntry] = held[first];
        const auto sameYear = [firstOrganisation = organisation,
                               firstYear = year](const Held& other) {
            return other.organisation == firstOrganisation && other.year == firstYear;
        };
        for (end = first + 1; end < held.size() && sameYear(held[end]) && held[end].value == value;
             ++end) {
        }
        for (std::size_t i = first; end - first > 1 && i < end; ++i) {
            std::string others;
            for (std::size_t j = first; j < end; ++j) {
                if (j == i) continue;
                others += (others.empty() ? "«" : ", «") +
                          std::string(journal.ShownFileName(held[j].entry)) + "»";
            }
            add(held[i].entry, "№ " + std::to_string(value) + " за " + std::to_string(year) +
                                   " год есть и в " + others);
        }
        // sameYear must be tested before the sum: within one year the sorted previous value is
        // smaller than this one, so adding 1 cannot wrap. The gap is noted on the run's first
        // entry alone, after any note on repeats.
        if (first > 0 && sameYear(held[first - 1]) && held[first - 1].value + 1 < value) {
            add(firstEntry, Missing(held[first - 1].value + 1, value - 1) + " за " +
                                std::to_string(year) + " год");
        }
    }
    return marks;
}

}  // namespace pko
