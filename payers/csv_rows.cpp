/*
 * Splits CSV text into rows, one per call of Next, over a position and a line number kept between
 * calls. Next picks ReadQuoted or ReadPlain by a field's first character; on success both leave
 * the position on a separator, a line break or the end of the text, and Next relies on that to go
 * on or finish the row.
 */
#include "payers/csv_rows.h"

namespace pko {

bool CsvReader::AtRowEnd() const {
    return position_ == csv_.size() || csv_[position_] == '\n' || csv_[position_] == '\r';
}

void CsvReader::SkipRowEnd() {
    if (position_ == csv_.size()) return;
    // CR LF is passed as one break, so it adds one line; a lone CR or LF ends a row as well.
    if (csv_[position_] == '\r' && position_ + 1 < csv_.size() && csv_[position_ + 1] == '\n') {
        ++position_;
    }
    ++position_;
    ++line_;
}

std::optional<std::string> CsvReader::ReadQuoted(std::string& field) {
    ++position_;  // the opening quote
    for (;;) {
        const std::size_t quote = csv_.find('"', position_);
        if (quote == std::string_view::npos) return "кавычка не закрыта до конца файла";
        const std::string_view part = csv_.substr(position_, quote - position_);
        for (std::size_t i = 0; i < part.size(); ++i) {
            // The CR of a CR LF is not counted, its LF is. Breaks inside quotes must be counted
            // here, since SkipRowEnd sees only those that end a row.
            const bool crlf = part[i] == '\r' && i + 1 < part.size() && part[i + 1] == '\n';
            if (part[i] == '\n' || (part[i] == '\r' && !crlf)) ++line_;
        }
        field.append(part);
        position_ = quote + 1;
        // Two quotes in a row stand for one, and the field goes on: "a""b" is read as a"b in two
        // parts, hence append.
        if (position_ < csv_.size() && csv_[position_] == '"') {
            field += '"';
            ++position_;
            continue;
        }
        if (!AtRowEnd() && csv_[position_] != separator_) {
            return std::string("после закрывающей кавычки идёт не разделитель «") + separator_ +
                   "»";
        }
        return {};
    }
}

std::optional<std::string> CsvReader::ReadPlain(std::string& field) {
    const char stops[] = {separator_, '\r', '\n'};
    const std::size_t end =
        csv_.find_first_of(std::string_view(stops, std::size(stops)), position_);
    const std::size_t stop = end == std::string_view::npos ? csv_.size() : end;
    const std::string_view part = csv_.substr(position_, stop - position_);
    if (part.find('"') != std::string_view::npos) {
        return "кавычка внутри поля, которое не заключено в кавычки";
    }
    field.assign(part);
    position_ = stop;
    return {};
}

bool CsvReader::Next(std::vector<std::string>& fields, std::size_t& line,
                     std::optional<std::string>& error) {
    fields.clear();
    if (position_ == csv_.size()) return false;
    line = line_;
    for (;;) {
        std::string& field = fields.emplace_back();
        error = position_ < csv_.size() && csv_[position_] == '"' ? ReadQuoted(field)
                                                                  : ReadPlain(field);
        if (error) {
            // Moving to the end makes an error final: this call still returns true with `error`
            // set, the next one returns false.
            position_ = csv_.size();
            return true;
        }
        if (AtRowEnd()) break;
        // After a separator another field is read even at the end of the text, so "a;" with the
        // separator ';' gives two fields, the second empty.
        ++position_;  // the separator
    }
    SkipRowEnd();
    return true;
}

}  // namespace pko
