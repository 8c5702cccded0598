#include "text/csv_rows.h"

namespace pko {

bool CsvReader::AtRowEnd() const {
    return position_ == csv_.size() || csv_[position_] == '\n' || csv_[position_] == '\r';
}

// A row that ends at the end of the text given, or with a CR that may be the start of CR LF,
// is seen whole only once more text comes.
bool CsvReader::NeedsMoreAtRowEnd() const {
    if (!more_) return false;
    return position_ == csv_.size() || (csv_[position_] == '\r' && position_ + 1 == csv_.size());
}

void CsvReader::SkipRowEnd() {
    if (position_ == csv_.size()) return;
    if (csv_[position_] == '\r' && position_ + 1 < csv_.size() && csv_[position_ + 1] == '\n') {
        ++position_;
    }
    ++position_;
    ++line_;
}

std::optional<std::string> CsvReader::ReadQuoted(std::string& field, bool& incomplete) {
    ++position_;  // the opening quote
    for (;;) {
        const std::size_t quote = csv_.find('"', position_);
        if (quote == std::string_view::npos) {
            if (more_) {
                incomplete = true;
                return {};
            }
            return "кавычка не закрыта до конца файла";
        }
        const std::string_view part = csv_.substr(position_, quote - position_);
        for (std::size_t i = 0; i < part.size(); ++i) {
            const bool crlf = part[i] == '\r' && i + 1 < part.size() && part[i + 1] == '\n';
            if (part[i] == '\n' || (part[i] == '\r' && !crlf)) ++line_;
        }
        field.append(part);
        position_ = quote + 1;
        // A quote at the end of the text may be the first of a doubled one.
        if (position_ == csv_.size() && more_) {
            incomplete = true;
            return {};
        }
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

std::optional<std::string> CsvReader::ReadPlain(std::string& field, bool& incomplete) {
    // A plain loop: most fields are plain, and a search for any of three bytes would look at
    // each byte three times.
    const char* const begin = csv_.data();
    const char* const end = begin + csv_.size();
    const char* at = begin + position_;
    bool quote = false;
    for (; at != end; ++at) {
        const char c = *at;
        if (c == separator_ || c == '\n' || c == '\r') break;
        quote |= c == '"';
    }
    if (quote) return "кавычка внутри поля, которое не заключено в кавычки";
    const auto stop = static_cast<std::size_t>(at - begin);
    if (stop == csv_.size() && more_) {
        incomplete = true;
        return {};
    }
    field.assign(begin + position_, at);
    position_ = stop;
    return {};
}

CsvReader::Outcome CsvReader::Read(std::vector<std::string>& fields, std::size_t& line,
                                   std::optional<std::string>& error) {
    error.reset();
    const std::size_t rowStart = position_;
    const std::size_t rowLine = line_;
    const auto needMore = [&] {
        position_ = rowStart;
        line_ = rowLine;
        return Outcome::kNeedMore;
    };
    if (position_ == csv_.size()) return more_ ? Outcome::kNeedMore : Outcome::kEnd;
    line = line_;
    std::size_t count = 0;
    for (;;) {
        // The fields' strings are kept from row to row, so their room is reused.
        if (count == fields.size()) fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        bool incomplete = false;
        error = position_ < csv_.size() && csv_[position_] == '"' ? ReadQuoted(field, incomplete)
                                                                  : ReadPlain(field, incomplete);
        if (incomplete) return needMore();
        if (error) {
            position_ = csv_.size();
            fields.resize(count);
            return Outcome::kRow;
        }
        if (AtRowEnd()) {
            if (NeedsMoreAtRowEnd()) return needMore();
            break;
        }
        ++position_;  // the separator
    }
    fields.resize(count);
    SkipRowEnd();
    return Outcome::kRow;
}

}  // namespace pko
