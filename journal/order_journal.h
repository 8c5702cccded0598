#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The texts of an order that the journal keeps.
enum class JournalText : std::uint8_t { kNumber, kDate, kPayer, kAmount, kBasis };

// The order files of one folder with what the journal shows of each, in the journal's order.
// A folder of a few years holds a hundred thousand orders: the texts of all of them live in
// one block, and an entry is a few dozen bytes besides.
class OrderJournal {
  public:
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    // CP1251, as in the order; empty for a file that cannot be read.
    std::string_view Text(std::size_t index, JournalText text) const;
    // The file's name within the folder, in the file system's bytes; for the register, the
    // whole path on the desk that saved it.
    std::string_view FileName(std::size_t index) const;
    // The file's own name, without its folders: what the journal shows.
    std::string_view ShownFileName(std::size_t index) const;
    std::filesystem::path File(std::size_t index) const { return folder_ / FileName(index); }
    // Why the file could not be read as an order (UTF-8); no value when it could.
    std::optional<std::string> Problem(std::size_t index) const;
    bool Readable(std::size_t index) const { return records_[index].readable; }
    const std::optional<CalendarDate>& Date(std::size_t index) const {
        return records_[index].date;
    }
    const std::optional<std::int64_t>& Kopecks(std::size_t index) const {
        return records_[index].kopecks;
    }

    // All of an entry at once, as copies.
    JournalEntry operator[](std::size_t index) const;

    // Whether the orders come from the office's register rather than from the files of a
    // folder: each then has its key there and who saved it, and its file is the name the desk
    // that saved it gave it, on that desk.
    bool FromRegister() const { return fromRegister_; }
    std::int64_t RegisterId(std::size_t index) const { return registered_[index].id; }
    // Who saved the order and when (UTF-8, "kassa1@desk, 24.12.2026 10:15:00"); empty for a
    // folder's journal.
    std::string_view SavedBy(std::size_t index) const;
    // The organisation the register numbers the order in (CP1251); empty for a folder's
    // journal, whose orders are numbered together.
    std::string_view Organisation(std::size_t index) const;

    class Iterator {
      public:
        Iterator(const OrderJournal& journal, std::size_t index)
            : journal_(&journal), index_(index) {}
        JournalEntry operator*() const { return (*journal_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const OrderJournal* journal_;
        std::size_t index_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

  private:
    friend class OrderJournalReader;
    friend class RegisterJournalReader;

    static constexpr std::size_t kTextCount = 5;
    struct Record {
        std::size_t textStart = 0;  // in texts_: the five texts, then the file name
        std::uint8_t lengths[kTextCount + 1] = {};
        bool readable = false;
        int errorNumber = 0;            // of an unreadable file; 0: shorter than an order
        std::uint64_t numberValue = 0;  // what the number's digits make, for the order
        std::optional<CalendarDate> date;
        std::optional<std::int64_t> kopecks;
    };

    struct Registered {
        std::int64_t id = 0;
        std::size_t savedByStart = 0;  // in savedBy_, followed by the organisation
        std::uint16_t savedByLength = 0;
        std::uint16_t organisationLength = 0;
    };

    std::filesystem::path folder_;
    std::string texts_;
    std::vector<Record> records_;
    bool fromRegister_ = false;
    std::vector<Registered> registered_;  // one per record when fromRegister_
    std::string savedBy_;
};

// Called after each file read with the count done and the count in all; returning false stops
// the reading (what was read so far is returned).
using JournalProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Every order file (extension ".zet", in any case) directly in `folder`, sorted by date (files
// without a readable date after those with one, unreadable files last), then by number (as
// numbers), and by file name where both are equal. A folder that cannot be listed gives no entries
// and sets `folderProblem` (UTF-8, naming the folder and the reason).
OrderJournal ReadOrderJournal(const std::filesystem::path& folder, std::string& folderProblem,
                              const JournalProgress& progress = {});

// The sum of the amounts that could be read, in kopecks.
std::int64_t JournalTotal(const OrderJournal& journal);

// The total of each day, in date order; entries without a readable date are not counted.
// `first` is the index of the day's first entry in the journal, `orders` its count: the day's
// entries follow one another.
struct DayTotal {
    CalendarDate date;
    std::int64_t kopecks = 0;
    std::size_t orders = 0;
    std::size_t first = 0;
};
std::vector<DayTotal> JournalDayTotals(const OrderJournal& journal);

// 1234567 kopecks as "12345,67".
std::string FormatKopecks(std::int64_t kopecks);

// 1234567 kopecks as "12 345,67": the rubles in groups of three.
std::string FormatAmount(std::int64_t kopecks);

// The two kinds of CSV the journal is written as: UTF-8 with commas and the amounts as typed,
// or what a Russian spreadsheet program opens with a double click: Windows-1251 with
// semicolons, and the amounts as numbers with a decimal comma ("1250,50") so that they add up.
enum class JournalCsvDialect : std::uint8_t { kUtf8, kSpreadsheet };

// The journal as CSV (RFC 4180 quoting): a header row "Номер,Дата,Плательщик,Сумма,
// Основание,Файл,Ошибка" and a row for each entry in its order; a journal of the register has
// a last column "Сохранил" too.
std::string JournalCsv(const OrderJournal& journal,
                       JournalCsvDialect dialect = JournalCsvDialect::kUtf8);

// Writes JournalCsv as every output is written (WriteOutput): a regular file is replaced only
// once the new one is written whole, "-" is standard output. On failure returns a message
// (UTF-8) naming the file and the reason.
std::optional<std::string> WriteJournalCsv(const std::filesystem::path& file,
                                           const OrderJournal& journal,
                                           JournalCsvDialect dialect = JournalCsvDialect::kUtf8,
                                           FileLayer& files = PosixFiles());

}  // namespace pko
