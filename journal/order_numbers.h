#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal/order_journal.h"
#include "words/order_number.h"

namespace pko {

// The numbering of the orders a journal lists, by year: each order counts in the year of its
// date and with its number as ReadOrderNumber reads it; an order without both counts nowhere.

// The highest number among the orders of `year`, with the width it was written in; no value
// when the year has none.
std::optional<OrderNumber> HighestNumberOfYear(const OrderJournal& journal, int year);

// The first order file other than `except` (compared as the same file on the disk) whose
// order has `number` in `year`; no value when there is none.
std::optional<std::filesystem::path> FileWithNumber(const OrderJournal& journal,
                                                    const OrderNumber& number, int year,
                                                    const std::filesystem::path& except = {});

// What is wrong with each entry's number, in the journal's order (UTF-8, empty when nothing
// is): a number another file of the same year holds too, naming that file, and the numbers
// missing before it when the year's numbering skips some on the way up to it. Numbers below a
// year's lowest are not asked for: the journal may start in the middle of a year.
std::vector<std::string> JournalNumberMarks(const OrderJournal& journal);

}  // namespace pko
