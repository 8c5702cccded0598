#include "payers/payer_csv.h"

#include <array>

#include "payers/csv_rows.h"
#include "text/code_pages.h"
#include "text/utf8.h"

namespace pko {
namespace {

std::array<std::string, kPayerFieldCount> HeaderLabels() {
    std::array<std::string, kPayerFieldCount> labels;
    for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = kPayerFields[k].csvLabel;
    return labels;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Strict UTF-8: no surrogates, no overlong forms, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!DecodeUtf8(text, i)) return false;
    }
    return true;
}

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

// The value as the table will hold it (CP1251), or why it cannot be held.
std::optional<std::string> ConvertValue(std::string_view utf8, const PayerField& field,
                                        std::string& cp1251) {
    const std::string where = "поле " + Quoted(field.csvLabel) + ": ";
    if (!IsUtf8(utf8)) return where + "текст не UTF-8";
    CodePageResult ansi = Utf8ToCp1251(utf8);
    if (!ansi.Ok()) {
        return where + "знака " + Quoted(Utf8Character(utf8, *ansi.firstFailure)) +
               " нет в кодировке таблицы плательщиков (CP866)";
    }
    const CodePageResult oem = AnsiToOemText(ansi.text);
    if (!oem.Ok()) {
        return where + "знака " + Quoted(Cp1251ToUtf8(ansi.text.substr(*oem.firstFailure, 1))) +
               " нет в кодировке таблицы плательщиков (CP866)";
    }
    if (ansi.text.find('\0') != std::string::npos) return where + "в тексте есть нулевой байт";
    // As the edit dialog: a text fills its field less one character, the NUL that ends it.
    const std::size_t most = field.length - 1u;
    if (ansi.text.size() > most) {
        return where + "текст длиннее " + std::to_string(most) + " знаков (" +
               std::to_string(ansi.text.size()) + ")";
    }
    cp1251 = std::move(ansi.text);
    return {};
}

ParsedPayers Refuse(std::size_t line, std::string reason) {
    return {{}, PayerCsvError{line, std::move(reason)}};
}

bool IsBlank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && fields.front().empty();
}

}  // namespace

std::string PayerCsvHeader() {
    std::string csv;
    const auto labels = HeaderLabels();
    AppendCsvRow(csv, labels);
    return csv;
}

ParsedPayers ParsePayersCsv(std::string_view csv) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (csv.starts_with(kByteOrderMark)) csv.remove_prefix(kByteOrderMark.size());

    CsvReader reader(csv);
    std::vector<std::string> fields;
    std::size_t line = 1;
    std::optional<std::string> error;
    bool headerSeen = false;
    ParsedPayers parsed;
    while (reader.Next(fields, line, error)) {
        if (error) return Refuse(line, *error);
        if (IsBlank(fields)) continue;
        if (!headerSeen) {
            const auto labels = HeaderLabels();
            if (!std::equal(fields.begin(), fields.end(), labels.begin(), labels.end())) {
                return Refuse(line, "первой строкой должен идти заголовок: " +
                                        PayerCsvHeader().substr(0, PayerCsvHeader().size() - 2));
            }
            headerSeen = true;
            continue;
        }
        if (fields.size() > kPayerFieldCount) {
            return Refuse(line, "полей больше десяти (" + std::to_string(fields.size()) + ")");
        }
        PayerRecord& payer = parsed.payers.emplace_back();
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (auto bad = ConvertValue(fields[k], kPayerFields[k], payer.fields[k])) {
                return Refuse(line, *bad);
            }
        }
    }
    if (!headerSeen) return Refuse(1, "в файле нет строки заголовка");
    return parsed;
}

}  // namespace pko
