/*
 * Builds the journal of a folder in two passes, first listing the order files and then reading
 * each into an entry, and sorts the result. The day totals rely on that sorting, while the overall
 * total and the CSV take entries in whatever order they are given. An order that cannot be read
 * stays in the list with its problem, so one bad file does not hide the others.
 */
#include "files/order_journal.h"

#include <algorithm>
#include <system_error>

#include "io/file_error.h"
#include "io/streams.h"
#include "order/order_files.h"
#include "order/order_record.h"
#include "text/code_pages.h"
#include "text/csv_values.h"
#include "words/number_text.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

bool IsOrderFile(const std::filesystem::path& file) {
    constexpr std::string_view kOrderExtension = kOrderFileExtension;
    const std::string extension = file.extension().string();
    // The sizes are compared first because std::equal reads as many characters from the second
    // range as the first one has. Setting bit 0x20 turns an ASCII capital into its small letter
    // ("Z" 0x5A to "z" 0x7A) and leaves the dot unchanged.
    return extension.size() == kOrderExtension.size() &&
           std::equal(extension.begin(), extension.end(), kOrderExtension.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

JournalEntry ReadEntry(const std::filesystem::path& file) {
    JournalEntry entry;
    entry.file = file;
    OrderRecord order;
    if (const auto error = ReadOrderFile(file, order)) {
        entry.problem = error->reason;
        return entry;
    }
    entry.number = order.docNumber.Str();
    entry.date = order.docDate.Str();
    entry.payer = order.payerName.Str();
    entry.amount = order.amountText.Str();
    entry.basis = order.basisLine1.Str();
    if (!order.basisLine2.Empty()) entry.basis += " " + order.basisLine2.Str();
    // The parsed values stand beside the typed texts: sorting by date and the totals use them, the
    // CSV uses the texts.
    entry.parsedDate = ParseTypedDate(entry.date);
    entry.kopecks = TypedAmountInKopecks(entry.amount);
    return entry;
}

// Dates first, in calendar order; then numbers as numbers; the unreadable files last.
bool ComesBefore(const JournalEntry& a, const JournalEntry& b) {
    // When just one of the two is unreadable, the answer is whether that one is `b`, which puts
    // the readable entry first.
    if (a.problem.has_value() != b.problem.has_value()) return b.problem.has_value();
    if (a.parsedDate.has_value() != b.parsedDate.has_value()) return a.parsedDate.has_value();
    if (a.parsedDate && *a.parsedDate != *b.parsedDate) {
        // The year is compared first, so 31.12.2025 comes before 01.01.2026.
        const auto key = [](const CalendarDate& d) { return std::tuple(d.year, d.month, d.day); };
        return key(*a.parsedDate) < key(*b.parsedDate);
    }
    const std::uint8_t order = CompareNumberTexts(a.number, b.number);
    if (order != kNumberEqual) return order == kNumberSmaller;
    // Names within one folder differ, so this settles ties the same way on each run, although the
    // directory is listed in no particular order.
    return a.file.filename() < b.file.filename();
}

}  // namespace

std::vector<JournalEntry> ReadOrderJournal(const std::filesystem::path& folder,
                                           std::string& folderProblem,
                                           const JournalProgress& progress) {
    folderProblem.clear();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Both the opening and each step report through `error` instead of throwing. A failure halfway
    // also drops the paths already found, so a partial list is not mistaken for the whole folder.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (IsOrderFile(it->path())) files.push_back(it->path());
    }
    if (error) {
        const std::string reason = error == std::errc::no_such_file_or_directory
                                       ? std::string("такой папки нет")
                                       : FileErrorText(error.value());
        folderProblem = "Не удалось прочитать папку «" + folder.string() + "»: " + reason;
        return {};
    }

    std::vector<JournalEntry> entries;
    entries.reserve(files.size());
    for (const std::filesystem::path& file : files) {
        entries.push_back(ReadEntry(file));
        // The count in all is known here because listing was finished first. Stopping leaves the
        // loop, not the function, so the entries read so far are still sorted.
        if (progress && !progress(entries.size(), files.size())) break;
    }
    std::sort(entries.begin(), entries.end(), ComesBefore);
    return entries;
}

std::int64_t JournalTotal(const std::vector<JournalEntry>& entries) {
    std::int64_t total = 0;
    for (const JournalEntry& entry : entries) total += entry.kopecks.value_or(0);
    return total;
}

std::vector<DayTotal> JournalDayTotals(const std::vector<JournalEntry>& entries) {
    std::vector<DayTotal> days;
    for (const JournalEntry& entry : entries) {
        if (!entry.parsedDate) continue;
        // Only the last day is compared, so the entries must be in date order or a day would
        // appear twice. Entries of 24, 24 and 25 December give two totals, with 2 orders and 1; an
        // order with an unreadable amount is counted but adds 0.
        if (days.empty() || days.back().date != *entry.parsedDate)
            days.push_back({*entry.parsedDate});
        days.back().kopecks += entry.kopecks.value_or(0);
        ++days.back().orders;
    }
    return days;
}

std::string FormatKopecks(std::int64_t kopecks) {
    // Meant for sums of zero or more. A remainder below ten needs its own zero: 1205 gives 12 and
    // 5, written "12,05".
    const std::int64_t cents = kopecks % 100;
    return std::to_string(kopecks / 100) + (cents < 10 ? ",0" : ",") + std::to_string(cents);
}

std::string JournalCsv(const std::vector<JournalEntry>& entries) {
    std::string csv = "Номер,Дата,Плательщик,Сумма,Основание,Файл,Ошибка\r\n";
    for (const JournalEntry& entry : entries) {
        // These texts come from the order in CP1251 and are converted; the file name and the
        // problem below are added as they are. The amount is the typed text, not the parsed
        // kopecks.
        for (const std::string& text :
             {entry.number, entry.date, entry.payer, entry.amount, entry.basis}) {
            AppendCsvValue(csv, Cp1251ToUtf8(text));
            csv += ',';
        }
        AppendCsvValue(csv, entry.file.filename().string());
        csv += ',';
        AppendCsvValue(csv, entry.problem.value_or(""));
        csv += "\r\n";
    }
    return csv;
}

std::optional<std::string> WriteJournalCsv(const std::filesystem::path& file,
                                           const std::vector<JournalEntry>& entries,
                                           FileLayer& files) {
    const std::string csv = JournalCsv(entries);
    // The text is complete before any output is opened, and the result of Write is passed on so
    // that a failed write reaches the message below.
    const int error = WriteOutput(files, file, [&](File& output) { return output.Write(csv); });
    if (error == 0) return std::nullopt;
    return "Не удалось записать журнал ордеров в файл «" + file.string() +
           "»: " + FileErrorText(error);
}

}  // namespace pko
