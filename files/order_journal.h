#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/file_layer.h"
#include "words/calendar_date.h"

namespace pko {

// One order file of a folder, as the journal of orders lists it. Texts are CP1251, as in the
// order; `problem` is UTF-8 and set when the file could not be read as an order (then the
// order's texts are empty).
struct JournalEntry {
    std::filesystem::path file;
    std::optional<std::string> problem;
    std::string number;
    std::string date;
    std::string payer;
    std::string amount;
    std::string basis;
    std::optional<CalendarDate> parsedDate;  // when `date` is a date typed in digits
    std::optional<std::int64_t> kopecks;     // when `amount` can be read
};

// Called after each file read with the count done and the count in all; returning false stops
// the reading (what was read so far is returned).
using JournalProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Every order file (extension ".zet", in any case) directly in `folder`, sorted by date (files
// without a readable date after those with one, unreadable files last), then by number (as
// numbers), and by file name where both are equal. A folder that cannot be listed gives no entries
// and sets `folderProblem` (UTF-8, naming the folder and the reason).
std::vector<JournalEntry> ReadOrderJournal(const std::filesystem::path& folder,
                                           std::string& folderProblem,
                                           const JournalProgress& progress = {});

// The sum of the amounts that could be read, in kopecks.
std::int64_t JournalTotal(const std::vector<JournalEntry>& entries);

// The total of each day, in date order; entries without a readable date are not counted.
struct DayTotal {
    CalendarDate date;
    std::int64_t kopecks = 0;
    std::size_t orders = 0;
};
std::vector<DayTotal> JournalDayTotals(const std::vector<JournalEntry>& entries);

// 1234567 kopecks as "12345,67".
std::string FormatKopecks(std::int64_t kopecks);

// The journal as CSV (UTF-8, RFC 4180 quoting): a header row "Номер,Дата,Плательщик,Сумма,
// Основание,Файл,Ошибка" and a row for each entry in its order.
std::string JournalCsv(const std::vector<JournalEntry>& entries);

// Writes JournalCsv as every output is written (WriteOutput): a regular file is replaced only
// once the new one is written whole, "-" is standard output. On failure returns a message
// (UTF-8) naming the file and the reason.
std::optional<std::string> WriteJournalCsv(const std::filesystem::path& file,
                                           const std::vector<JournalEntry>& entries,
                                           FileLayer& files = PosixFiles());

}  // namespace pko
