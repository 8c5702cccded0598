#include "payers/payer_csv.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "payers/clean_values.h"
#include "payers/payer_records.h"
#include "text/code_pages.h"
#include "text/csv_rows.h"
#include "text/csv_values.h"
#include "text/typography.h"
#include "text/utf8.h"

namespace pko {
namespace {

enum class CsvEncoding : std::uint8_t { kUtf8, kWindows1251 };

struct CsvDialect {
    char separator = ',';
    CsvEncoding encoding = CsvEncoding::kUtf8;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::array<std::string, kPayerFieldCount> HeaderLabels() {
    std::array<std::string, kPayerFieldCount> labels;
    for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = kPayerFields[k].csvLabel;
    return labels;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The UTF-8 bytes of character `index` (counted in characters) of well-formed `utf8`.
std::string_view Utf8Character(std::string_view utf8, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t seen = 0; start < utf8.size(); ++start) {
        if (IsContinuation(utf8[start])) continue;
        if (seen++ == index) break;
    }
    std::size_t end = start + 1;
    while (end < utf8.size() && IsContinuation(utf8[end])) ++end;
    return utf8.substr(start, end - start);
}

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

std::string NotInTable(std::string_view utf8Character) {
    return "знака " + Quoted(utf8Character) + " нет в кодировке таблицы плательщиков (CP866)";
}

// `value` in CP1251 with its typographic characters in their plain forms, or why it cannot
// be.
std::optional<std::string> ToCp1251(std::string_view value, CsvEncoding encoding,
                                    std::string& cp1251) {
    if (encoding == CsvEncoding::kWindows1251) {
        cp1251 = WithPlainTypography(value);
        return {};
    }
    const std::optional<std::string> plain = WithPlainTypographyUtf8(value);
    if (!plain) return "текст не UTF-8";
    CodePageResult ansi = Utf8ToCp1251(*plain);
    if (!ansi.Ok()) return NotInTable(Utf8Character(*plain, *ansi.firstFailure));
    cp1251 = std::move(ansi.text);
    return {};
}

// The value as the table will hold it (CP1251), or why it cannot be held.
std::optional<std::string> ConvertValue(std::string_view value, CsvEncoding encoding,
                                        const PayerField& field, std::string& cp1251) {
    const std::string where = "поле " + Quoted(field.csvLabel) + ": ";
    std::string ansi;
    if (auto bad = ToCp1251(value, encoding, ansi)) return where + *bad;
    const CodePageResult oem = AnsiToOemText(ansi);
    if (!oem.Ok()) return where + NotInTable(Cp1251ToUtf8(ansi.substr(*oem.firstFailure, 1)));
    if (ansi.find('\0') != std::string::npos) return where + "в тексте есть нулевой байт";
    // As the edit dialog: a text fills its field less one character, the NUL that ends it.
    const std::size_t most = field.length - 1u;
    if (ansi.size() > most) {
        return where + "текст длиннее " + std::to_string(most) + " знаков (" +
               std::to_string(ansi.size()) + ")";
    }
    cp1251 = std::move(ansi);
    return {};
}

// The first line that is not empty, without its line end.
std::string_view FirstLine(std::string_view csv) {
    const std::size_t start = csv.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return {};
    const std::size_t end = csv.find_first_of("\r\n", start);
    return csv.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string DialectText(std::string_view headerLine, const CsvDialect& dialect) {
    std::string text = headerLine.find_first_of(";,") == std::string_view::npos
                           ? std::string("нет ни «;», ни «,»")
                           : std::string("разделитель «") + dialect.separator + "»";
    text +=
        dialect.encoding == CsvEncoding::kUtf8 ? ", кодировка UTF-8" : ", кодировка Windows-1251";
    return text;
}

bool IsBlank(const std::vector<std::string_view>& fields) {
    return fields.size() == 1 && fields.front().empty();
}

// How the file was written, as told from its header row (see ParsePayersCsv).
CsvDialect DetectCsvDialect(std::string_view csv) {
    const bool marked = csv.starts_with(kByteOrderMark);
    if (marked) csv.remove_prefix(kByteOrderMark.size());
    const std::string_view header = FirstLine(csv);
    CsvDialect dialect;
    dialect.encoding = marked || IsUtf8(header) ? CsvEncoding::kUtf8 : CsvEncoding::kWindows1251;
    const auto semicolons = std::count(header.begin(), header.end(), ';');
    dialect.separator = semicolons > std::count(header.begin(), header.end(), ',') ? ';' : ',';
    return dialect;
}

}  // namespace

std::string PayerCsvHeader() {
    std::string csv;
    const auto labels = HeaderLabels();
    AppendCsvRow(csv, labels);
    return csv;
}

bool StartsLikeAFormula(char first) {
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
           first == '\r';
}

// Room past the record for a value of any field converted in place: more than any value
// that fits its field can take.
constexpr std::size_t kRecordSlack = 512;

PayerCsvReader::PayerCsvReader(Take take)
    : take_(std::move(take)), record_(PayerRecordBlocks::kRecordLength + kRecordSlack) {}

PayerCsvReader::PayerCsvReader(TakeRecord take)
    : takeRecord_(std::move(take)), record_(PayerRecordBlocks::kRecordLength + kRecordSlack) {}

bool PayerCsvReader::Refuse(std::size_t line, std::string reason) {
    if (!error_) error_ = PayerCsvError{line, std::move(reason)};
    return false;
}

bool PayerCsvReader::Feed(std::string_view bytes) {
    if (error_) return false;
    if (!rows_) {
        pending_.append(bytes);
        // The header row tells the separator and the encoding: wait until it is whole.
        const std::string_view seen = pending_;
        const std::size_t start = seen.find_first_not_of("\r\n");
        const bool whole = start != std::string_view::npos &&
                           seen.find_first_of("\r\n", start) != std::string_view::npos;
        if (!whole && pending_.size() <= kMaxRowBytes) return true;
        return ReadRows(pending_, true);
    }
    // The row the bytes before left unfinished is finished where it is kept, taking the
    // bytes up to a line end, past at least as many as are kept (so that a row of many lines
    // is read again only a few times); the rows after it are read where they lie, and only
    // the start of the last kept.
    while (!pending_.empty() && !bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n', std::min(bytes.size(), pending_.size()));
        const std::size_t piece = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
        pending_.append(bytes.substr(0, piece));
        bytes.remove_prefix(piece);
        if (!ReadRows(pending_, true)) return false;
    }
    return bytes.empty() || ReadRows(bytes, true);
}

bool PayerCsvReader::Finish() {
    if (error_) return false;
    if (!ReadRows(pending_, false)) return false;
    if (!headerSeen_) return Refuse(1, "в файле нет строки заголовка");
    return true;
}

// The rows of `text`, which is either the bytes kept or, when none are, the bytes just given.
bool PayerCsvReader::ReadRows(std::string_view text, bool more) {
    if (!rows_) {
        const CsvDialect dialect = DetectCsvDialect(pending_);
        if (std::string_view(pending_).starts_with(kByteOrderMark)) {
            pending_.erase(0, kByteOrderMark.size());
        }
        separator_ = dialect.separator;
        utf8_ = dialect.encoding == CsvEncoding::kUtf8;
        headerLine_ = DialectText(FirstLine(pending_), dialect);
        text = pending_;
        rows_.emplace(text, separator_, more);
    } else {
        rows_->Continue(text, more);
    }
    std::size_t line = 1;
    std::optional<std::string> error;
    for (;;) {
        if (headerSeen_) {
            if (const std::size_t length = ReadRowAtOnce(rows_->Rest(), more)) {
                line = rows_->Line();
                rows_->SkipRow(length);
                if (!HandOver(line)) return false;
                continue;
            }
        }
        switch (rows_->Read(fields_, line, error)) {
            case CsvReader::Outcome::kEnd:
                pending_.clear();
                return true;
            case CsvReader::Outcome::kNeedMore:
                // The start of the row not yet whole is kept.
                if (text.data() == pending_.data()) {
                    pending_.erase(0, rows_->RowStart());
                } else {
                    pending_.assign(text.substr(rows_->RowStart()));
                }
                if (pending_.size() > kMaxRowBytes) {
                    return Refuse(rows_->Line(),
                                  "строка длиннее " + std::to_string(kMaxRowBytes / 1024) +
                                      " КБ, такой строки у плательщика быть не может");
                }
                return true;
            case CsvReader::Outcome::kRow:
                break;
        }
        if (error) return Refuse(line, *error);
        if (IsBlank(fields_)) continue;
        if (!(headerSeen_ ? TakeRow(fields_, line) : CheckHeader(fields_, line))) return false;
    }
}

bool PayerCsvReader::CheckHeader(const std::vector<std::string_view>& fields, std::size_t line) {
    const auto labels = HeaderLabels();
    const auto sameLabel = [&](std::string_view field, const std::string& label) {
        return utf8_ ? field == label : Cp1251ToUtf8(field) == label;
    };
    if (!std::equal(fields.begin(), fields.end(), labels.begin(), labels.end(), sameLabel)) {
        return Refuse(line, "первой строкой должен идти заголовок " +
                                PayerCsvHeader().substr(0, PayerCsvHeader().size() - 2) +
                                " (через «,» или «;»), а в ней " + headerLine_);
    }
    headerSeen_ = true;
    return true;
}

// Field `k` of the row into the record at `at`.
bool PayerCsvReader::ConvertField(std::string_view value, std::size_t k, std::size_t at,
                                  std::size_t line) {
    const PayerField& field = kPayerFields[k];
    const std::size_t most = field.length - 1u;
    char* const out = record_.data() + at;
    // Converted in place when the room past the field holds whatever it may become: the
    // bytes run over into the next field are written again with it.
    std::optional<std::size_t> length;
    const std::size_t room = ConvertedRoom(value.size(), utf8_);
    if (room <= record_.size() - at) {
        length = ConvertToRecord(value, utf8_, out);
    } else {
        if (scratch_.size() < room) scratch_.resize(room);
        length = ConvertToRecord(value, utf8_, scratch_.data());
        if (length && *length <= most) std::memcpy(out, scratch_.data(), *length);
    }
    if (!length || *length > most) {
        // Named the slow way; a value that converts so after all goes in as it does.
        const CsvEncoding encoding = utf8_ ? CsvEncoding::kUtf8 : CsvEncoding::kWindows1251;
        if (auto bad = ConvertValue(value, encoding, field, text_)) return Refuse(line, *bad);
        const CodePageResult oem = AnsiToOemText(text_);
        length = oem.text.size();
        std::memcpy(out, oem.text.data(), *length);
    }
    textLengths_[k] = static_cast<std::uint8_t>(*length);
    return true;
}

bool PayerCsvReader::TakeRow(const std::vector<std::string_view>& fields, std::size_t line) {
    if (fields.size() > kPayerFieldCount) {
        return Refuse(line, "полей больше десяти (" + std::to_string(fields.size()) + ")");
    }
    record_[0] = ' ';
    std::size_t at = 1;  // after the flag
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        std::string_view value = k < fields.size() ? fields[k] : std::string_view();
        if (value.size() >= 2 && value[0] == '\'' && StartsLikeAFormula(value[1])) {
            value.remove_prefix(1);
        }
        if (!ConvertField(value, k, at, line)) return false;
        at += kPayerFields[k].length;
    }
    return HandOver(line);
}

// The record made of the row that starts on `line` to the taker.
bool PayerCsvReader::HandOver(std::size_t line) {
    const MadeRecord record{std::span(record_.data(), PayerRecordBlocks::kRecordLength),
                            textLengths_};
    auto refused =
        takeRecord_ ? takeRecord_(record, line) : take_(PayerRecordBlocks::Payer(record), line);
    if (refused) return Refuse(line, *refused);
    return true;
}

// The row at the start of `rest` read and converted into the record in one pass, as the
// rows of a large file mostly can be: its length with its line end, or 0 when it must be
// read the general way, which also names whatever is wrong with it. Each value is converted
// as the bytes are read, rather than found first and converted after. Taken here: values
// plain or quoted (doubled quotes too) that convert cleanly, on one line, the row whole in
// `rest`.
std::size_t PayerCsvReader::ReadRowAtOnce(std::string_view rest, bool more) {
    const auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    // An empty line is skipped the general way.
    if (rest.empty() || lineEnd(rest[0])) return 0;
    record_[0] = ' ';
    std::size_t at = 1;  // after the flag, in the record
    std::size_t pos = 0;
    for (std::size_t k = 0;; ++k) {
        if (k == kPayerFieldCount) return 0;
        const PayerField& field = kPayerFields[k];
        const std::size_t most = field.length - 1u;
        char* const out = record_.data() + at;
        std::size_t written = 0;
        const bool quoted = rest[pos] == '"';
        if (quoted) ++pos;
        // The apostrophe the spreadsheet export puts before a formula's first character; a
        // lone one before the line end stays.
        if (pos + 1 < rest.size() && rest[pos] == '\'' && StartsLikeAFormula(rest[pos + 1]) &&
            rest[pos + 1] != '\r') {
            ++pos;
        }
        const char stop = quoted ? '"' : separator_;
        for (;;) {
            // What ends a run, where it ends at once: an empty value, as many are, needs no
            // converting.
            const bool empty =
                pos < rest.size() && (rest[pos] == stop || rest[pos] == '"' || lineEnd(rest[pos]));
            const auto run = empty ? std::optional<ConvertedRun>(ConvertedRun{})
                                   : ConvertRunToRecord(rest.substr(pos), utf8_, stop,
                                                        most - written, out + written);
            if (!run) return 0;
            pos += run->read;
            written += run->written;
            if (!quoted) break;
            // A line break within the quotes is left to the general way, which counts lines.
            if (pos == rest.size() || rest[pos] != '"') return 0;
            // The closing quote, or the first of a doubled one.
            ++pos;
            if (pos == rest.size() || rest[pos] != '"') break;
            if (written == most) return 0;
            out[written++] = '"';
            ++pos;
        }
        // What stops a value: the separator or the line end, whole in `rest`.
        if (pos == rest.size() || rest[pos] == '"') return 0;
        textLengths_[k] = static_cast<std::uint8_t>(written);
        at += field.length;
        if (rest[pos] == separator_) {
            ++pos;
            if (pos == rest.size()) return 0;
            continue;
        }
        // A row of one empty value is an empty line, skipped the general way.
        if (!lineEnd(rest[pos]) || (k == 0 && written == 0)) return 0;
        // A short row leaves the fields after it empty.
        for (std::size_t next = k + 1; next < kPayerFieldCount; ++next) textLengths_[next] = 0;
        break;
    }
    // CR, LF or CR LF; a CR last may be the start of CR LF.
    if (rest[pos] == '\r') {
        if (pos + 1 == rest.size()) return more ? 0 : pos + 1;
        if (rest[pos + 1] == '\n') ++pos;
    }
    return pos + 1;
}

ParsedPayers ParsePayersCsv(std::string_view csv, const PayerRowCheck& checkRow) {
    ParsedPayers parsed;
    PayerCsvReader reader([&](const PayerRecord& payer, std::size_t) -> std::optional<std::string> {
        if (checkRow) {
            if (auto fault = checkRow(payer)) return fault;
        }
        parsed.payers.push_back(payer);
        return {};
    });
    if (!reader.Feed(csv) || !reader.Finish()) return {{}, reader.Error()};
    return parsed;
}

}  // namespace pko
