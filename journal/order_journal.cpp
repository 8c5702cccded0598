#include "journal/order_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "io/file_error.h"
#include "io/safe_replace.h"
#include "io/streams.h"
#include "order/order_files.h"
#include "order/order_record.h"
#include "text/code_pages.h"
#include "text/cp1251_table.h"
#include "text/csv_values.h"
#include "text/transcode_table.h"
#include "text/utf8.h"
#include "words/number_text.h"
#include "words/typed_amount.h"

namespace pko {
namespace {

constexpr std::string_view kShortFile = "файл короче 1248 байт";

bool IsOrderFileName(std::string_view name) {
    constexpr std::string_view kOrderExtension = kOrderFileExtension;
    if (name.size() <= kOrderExtension.size()) return false;
    const std::string_view extension = name.substr(name.size() - kOrderExtension.size());
    return std::equal(extension.begin(), extension.end(), kOrderExtension.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// The text of field `index` of an order's image, as OrderRecord::FromImage reads it.
std::string_view ImageField(const OrderImage& image, std::size_t index) {
    const OrderFieldLayout& field = kOrderFieldLayout[index];
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(image[field.offset]), field.capacity);
    return {image.data() + field.offset + 1, length};
}

const std::size_t kNumberField = OrderFieldIndex("docNumber");
const std::size_t kDateField = OrderFieldIndex("docDate");
const std::size_t kPayerField = OrderFieldIndex("payerName");
const std::size_t kAmountField = OrderFieldIndex("amountText");
const std::size_t kBasis1Field = OrderFieldIndex("basisLine1");
const std::size_t kBasis2Field = OrderFieldIndex("basisLine2");

// Whether what stands at `name` in the folder is a regular file, from what the listing said
// of it; 0 or why not. Only a link, or a file system that does not say, costs a look-up.
int CheckRegular(int folder, const dirent& entry) {
    unsigned char type = entry.d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat status {};
        if (::fstatat(folder, entry.d_name, &status, 0) != 0) return errno;
        type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_FIFO;
    }
    if (type == DT_REG) return 0;
    return type == DT_DIR ? EISDIR : kNotRegularFile;
}

// Reads the first image of the order file `name`; 0, -1 for a file shorter than an image, or
// the errno. Opened without waiting, so that a file swapped for a FIFO since the listing
// cannot block; it is closed at once, so the flag never needs clearing.
int ReadImage(int folder, const char* name, OrderImage& image) {
    int fd = -1;
    do {
        fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    std::size_t got = 0;
    int error = 0;
    while (got < image.size()) {
        const ssize_t n = ::read(fd, image.data() + got, image.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error != 0) return error;
    return got < image.size() ? -1 : 0;
}

// NumberTextValue orders the numbers as CompareNumberTexts does within 19 digits.
static_assert(decltype(OrderRecord::docNumber)::kCapacity <= 19);

struct Listed {
    std::string names;                               // each name, then a NUL
    std::vector<std::pair<std::size_t, int>> files;  // where each name starts; CheckRegular's
};

}  // namespace

// Fills a journal; a friend of it, so that the journal's record stays private.
class OrderJournalReader {
  public:
    static OrderJournal Read(const std::filesystem::path& folder, std::string& folderProblem,
                             const JournalProgress& progress) {
        folderProblem.clear();
        OrderJournal journal;
        journal.folder_ = folder;
        DIR* directory = ::opendir(folder.c_str());
        if (directory == nullptr) {
            const int error = errno;
            folderProblem =
                "Не удалось прочитать папку «" + folder.string() +
                "»: " + (error == ENOENT ? std::string("такой папки нет") : FileErrorText(error));
            return journal;
        }
        const std::unique_ptr<DIR, int (*)(DIR*)> closer(directory, ::closedir);
        const int fd = ::dirfd(directory);
        Listed listed;
        errno = 0;
        for (const dirent* entry; (entry = ::readdir(directory)) != nullptr; errno = 0) {
            if (!IsOrderFileName(entry->d_name)) continue;
            listed.files.emplace_back(listed.names.size(), CheckRegular(fd, *entry));
            listed.names.append(entry->d_name).push_back('\0');
        }
        if (errno != 0) {
            folderProblem =
                "Не удалось прочитать папку «" + folder.string() + "»: " + FileErrorText(errno);
            return journal;
        }

        // Forty bytes of texts an order is about what a till's orders hold.
        journal.texts_.reserve(listed.names.size() + listed.files.size() * 48);
        journal.records_.reserve(listed.files.size());
        OrderImage image{};
        for (const auto& [nameStart, regular] : listed.files) {
            const char* name = listed.names.data() + nameStart;
            const int error = regular != 0 ? regular : ReadImage(fd, name, image);
            Add(journal, name, error, image);
            if (progress && !progress(journal.records_.size(), listed.files.size())) break;
        }
        Sort(journal);
        return journal;
    }

  private:
    using Record = OrderJournal::Record;

    static void Append(OrderJournal& journal, Record& record, std::size_t slot,
                       std::string_view text) {
        journal.texts_.append(text);
        record.lengths[slot] = static_cast<std::uint8_t>(text.size());
    }

    static void Add(OrderJournal& journal, std::string_view name, int error,
                    const OrderImage& image) {
        Record record;
        record.textStart = journal.texts_.size();
        record.readable = error == 0;
        record.errorNumber = error < 0 ? 0 : error;
        if (record.readable) {
            const std::string_view date = ImageField(image, kDateField);
            const std::string_view amount = ImageField(image, kAmountField);
            const std::string_view number = ImageField(image, kNumberField);
            record.numberValue = NumberTextValue(number);
            Append(journal, record, 0, number);
            Append(journal, record, 1, date);
            Append(journal, record, 2, ImageField(image, kPayerField));
            Append(journal, record, 3, amount);
            const std::string_view basis2 = ImageField(image, kBasis2Field);
            journal.texts_.append(ImageField(image, kBasis1Field));
            if (!basis2.empty()) journal.texts_.append(" ").append(basis2);
            record.lengths[4] = static_cast<std::uint8_t>(journal.texts_.size() - record.textStart -
                                                          record.lengths[0] - record.lengths[1] -
                                                          record.lengths[2] - record.lengths[3]);
            record.date = ParseTypedDate(date);
            record.kopecks = TypedAmountInKopecks(amount);
        }
        // A name is at most NAME_MAX (255) bytes.
        Append(journal, record, OrderJournal::kTextCount, name);
        journal.records_.push_back(record);
    }

    // Dates first, in calendar order; then numbers as numbers; the unreadable files last.
    static void Sort(OrderJournal& journal) {
        const std::string& texts = journal.texts_;
        const auto fileName = [&texts](const Record& record) {
            std::size_t start = record.textStart;
            for (std::size_t i = 0; i < OrderJournal::kTextCount; ++i) start += record.lengths[i];
            return std::string_view(texts).substr(start, record.lengths[OrderJournal::kTextCount]);
        };
        // The date as one number: year, month and day in decimal places; none sorts last.
        const auto dateKey = [](const Record& record) -> std::int64_t {
            if (!record.readable) return INT64_MAX;
            if (!record.date) return INT64_MAX - 1;
            return (std::int64_t{record.date->year} * 100 + record.date->month) * 100 +
                   record.date->day;
        };
        std::sort(journal.records_.begin(), journal.records_.end(),
                  [&](const Record& a, const Record& b) {
                      const std::int64_t aDate = dateKey(a);
                      const std::int64_t bDate = dateKey(b);
                      if (aDate != bDate) return aDate < bDate;
                      if (a.numberValue != b.numberValue) return a.numberValue < b.numberValue;
                      return fileName(a) < fileName(b);
                  });
    }
};

std::string_view OrderJournal::Text(std::size_t index, JournalText text) const {
    const Record& record = records_[index];
    std::size_t start = record.textStart;
    const auto slot = static_cast<std::size_t>(text);
    for (std::size_t i = 0; i < slot; ++i) start += record.lengths[i];
    return std::string_view(texts_).substr(start, record.lengths[slot]);
}

std::string_view OrderJournal::FileName(std::size_t index) const {
    const Record& record = records_[index];
    std::size_t start = record.textStart;
    for (std::size_t i = 0; i < kTextCount; ++i) start += record.lengths[i];
    return std::string_view(texts_).substr(start, record.lengths[kTextCount]);
}

std::string_view OrderJournal::ShownFileName(std::size_t index) const {
    const std::string_view name = FileName(index);
    if (!fromRegister_) return name;
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::optional<std::string> OrderJournal::Problem(std::size_t index) const {
    const Record& record = records_[index];
    if (record.readable) return std::nullopt;
    return record.errorNumber == 0 ? std::string(kShortFile) : FileErrorText(record.errorNumber);
}

std::string_view OrderJournal::SavedBy(std::size_t index) const {
    if (!fromRegister_) return {};
    const Registered& registered = registered_[index];
    return std::string_view(savedBy_).substr(registered.savedByStart, registered.savedByLength);
}

std::string_view OrderJournal::Organisation(std::size_t index) const {
    if (!fromRegister_) return {};
    const Registered& registered = registered_[index];
    return std::string_view(savedBy_).substr(registered.savedByStart + registered.savedByLength,
                                             registered.organisationLength);
}

JournalEntry OrderJournal::operator[](std::size_t index) const {
    JournalEntry entry;
    entry.file = File(index);
    entry.problem = Problem(index);
    entry.number = Text(index, JournalText::kNumber);
    entry.date = Text(index, JournalText::kDate);
    entry.payer = Text(index, JournalText::kPayer);
    entry.amount = Text(index, JournalText::kAmount);
    entry.basis = Text(index, JournalText::kBasis);
    entry.parsedDate = Date(index);
    entry.kopecks = Kopecks(index);
    return entry;
}

OrderJournal ReadOrderJournal(const std::filesystem::path& folder, std::string& folderProblem,
                              const JournalProgress& progress) {
    return OrderJournalReader::Read(folder, folderProblem, progress);
}

std::int64_t JournalTotal(const OrderJournal& journal) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < journal.size(); ++i) total += journal.Kopecks(i).value_or(0);
    return total;
}

std::vector<DayTotal> JournalDayTotals(const OrderJournal& journal) {
    std::vector<DayTotal> days;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const std::optional<CalendarDate>& date = journal.Date(i);
        if (!date) continue;
        if (days.empty() || days.back().date != *date) days.push_back({*date, 0, 0, i});
        days.back().kopecks += journal.Kopecks(i).value_or(0);
        ++days.back().orders;
    }
    return days;
}

std::string FormatKopecks(std::int64_t kopecks) {
    const std::int64_t cents = kopecks % 100;
    return std::to_string(kopecks / 100) + (cents < 10 ? ",0" : ",") + std::to_string(cents);
}

std::string FormatAmount(std::int64_t kopecks) {
    const std::string plain = FormatKopecks(kopecks);
    const std::size_t rubles = plain.size() - 3;
    std::string grouped;
    grouped.reserve(plain.size() + rubles / 3);
    for (std::size_t i = 0; i < rubles; ++i) {
        if (i > 0 && (rubles - i) % 3 == 0) grouped += ' ';
        grouped += plain[i];
    }
    return grouped.append(plain, rubles);
}

namespace {

// UTF-8 of every CP1251 byte, as Cp1251ToUtf8 writes it.
const TranscodeTable& Cp1251ToUtf8Table() {
    static const TranscodeTable table = [] {
        TranscodeTable made{};
        for (int byte = 0; byte < 256; ++byte) {
            const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
            auto& character = made[static_cast<std::size_t>(byte)];
            std::copy(utf8.begin(), utf8.end(), character.bytes.begin());
            character.length = static_cast<std::uint8_t>(utf8.size());
        }
        return made;
    }();
    return table;
}

// Writes the rows of one dialect: the values' own encoding and separator, and the amount as
// typed or as a number.
class CsvWriter {
  public:
    CsvWriter(JournalCsvDialect dialect, bool fromRegister)
        : spreadsheet_(dialect == JournalCsvDialect::kSpreadsheet),
          separator_(spreadsheet_ ? ';' : ','),
          fromRegister_(fromRegister) {}

    void Header(std::string& csv) const {
        const std::string_view labels[] = {"Номер",     "Дата", "Плательщик", "Сумма",
                                           "Основание", "Файл", "Ошибка"};
        for (const std::string_view label : labels) {
            if (label != labels[0]) csv += separator_;
            Utf8Value(csv, label);
        }
        if (fromRegister_) {
            csv += separator_;
            Utf8Value(csv, "Сохранил");
        }
        csv += "\r\n";
    }

    void Row(std::string& csv, const OrderJournal& journal, std::size_t index) const {
        for (const JournalText text :
             {JournalText::kNumber, JournalText::kDate, JournalText::kPayer}) {
            Cp1251Value(csv, journal.Text(index, text));
            csv += separator_;
        }
        // The spreadsheet's number: no groups and a decimal comma, which the semicolons leave
        // unquoted. An amount that cannot be read stays as it was typed.
        if (spreadsheet_ && journal.Kopecks(index)) {
            csv += FormatKopecks(*journal.Kopecks(index));
        } else {
            Cp1251Value(csv, journal.Text(index, JournalText::kAmount));
        }
        csv += separator_;
        Cp1251Value(csv, journal.Text(index, JournalText::kBasis));
        csv += separator_;
        Utf8Value(csv, EscapeMalformedUtf8(journal.ShownFileName(index)));
        csv += separator_;
        if (const auto problem = journal.Problem(index)) Utf8Value(csv, *problem);
        if (fromRegister_) {
            csv += separator_;
            Utf8Value(csv, journal.SavedBy(index));
        }
        csv += "\r\n";
    }

  private:
    // A CP1251 text: as it is for the spreadsheet, in UTF-8 otherwise.
    void Cp1251Value(std::string& csv, std::string_view cp1251) const {
        if (spreadsheet_) {
            AppendCsvValue(csv, cp1251, separator_);
            return;
        }
        // One pass into room for the longest result: each character's bytes stored in one
        // go, a quote doubled, a byte left for the opening quote that only a separator, a
        // quote or a line break asks for. A text is at most 255 bytes.
        std::array<char, 1 + 3 * 255 + 4 + 1> room;
        char* out = room.data() + 1;
        const TranscodeTable& table = Cp1251ToUtf8Table();
        bool quoted = false;
        for (const char c : cp1251.substr(0, 255)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                quoted = quoted || c == ',' || c == '"' || c == '\r' || c == '\n';
                *out++ = c;
                if (c == '"') *out++ = '"';
                continue;
            }
            const EncodedCharacter& character = table[byte];
            std::memcpy(out, character.bytes.data(), character.bytes.size());
            out += character.length;
        }
        char* first = room.data() + 1;
        if (quoted) {
            *--first = '"';
            *out++ = '"';
        }
        csv.append(first, static_cast<std::size_t>(out - first));
    }

    // A UTF-8 text (a file name, our own words): in CP1251 for the spreadsheet, '?' standing
    // for what it cannot hold.
    void Utf8Value(std::string& csv, std::string_view utf8) const {
        if (spreadsheet_) {
            AppendCsvValue(csv, Utf8ToCp1251(utf8).text, separator_);
        } else {
            AppendCsvValue(csv, utf8);
        }
    }

    bool spreadsheet_;
    char separator_;
    bool fromRegister_;
};

}  // namespace

std::string JournalCsv(const OrderJournal& journal, JournalCsvDialect dialect) {
    const CsvWriter writer(dialect, journal.FromRegister());
    std::string csv;
    csv.reserve(128 + journal.size() * 160);
    writer.Header(csv);
    for (std::size_t i = 0; i < journal.size(); ++i) writer.Row(csv, journal, i);
    return csv;
}

// The CSV is made again from the orders in a moment, while waiting for the disk would cost
// more than making it: it is not flushed, and the old file is swapped out rather than
// renamed over (which would make the file system write the new one out at once). It goes
// out in blocks, so a journal of years never stands in memory whole.
std::optional<std::string> WriteJournalCsv(const std::filesystem::path& file,
                                           const OrderJournal& journal, JournalCsvDialect dialect,
                                           FileLayer& files) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    ReplaceOptions options;
    options.flushToDisk = false;
    options.moveOldAside = true;
    const Result written = WriteOutput(
        files, file,
        [&](File& output) {
            const CsvWriter writer(dialect, journal.FromRegister());
            std::string block;
            block.reserve(kBlock + 4096);
            writer.Header(block);
            for (std::size_t i = 0; i < journal.size(); ++i) {
                writer.Row(block, journal, i);
                if (block.size() < kBlock) continue;
                if (Result failed = output.Write(block)) return failed;
                block.clear();
            }
            return output.Write(block);
        },
        options);
    if (!written) return std::nullopt;
    return "Не удалось записать журнал ордеров в файл «" + file.string() + "»: " + written->reason;
}

}  // namespace pko
