#include "text/csv_rows.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/byte_words.h"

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

std::optional<std::string> CsvReader::ReadQuoted(std::string_view& field, std::size_t index,
                                                 bool& incomplete) {
    ++position_;  // the opening quote
    const std::size_t start = position_;
    std::string* room = nullptr;  // once a doubled quote is met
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
        // Line breaks inside a value are rare: two quick searches spare the count a look at
        // each byte.
        if (part.find('\n') != std::string_view::npos ||
            part.find('\r') != std::string_view::npos) {
            for (std::size_t i = 0; i < part.size(); ++i) {
                const bool crlf = part[i] == '\r' && i + 1 < part.size() && part[i + 1] == '\n';
                if (part[i] == '\n' || (part[i] == '\r' && !crlf)) ++line_;
            }
        }
        if (room != nullptr) room->append(part);
        position_ = quote + 1;
        // A quote at the end of the text may be the first of a doubled one.
        if (position_ == csv_.size() && more_) {
            incomplete = true;
            return {};
        }
        if (position_ < csv_.size() && csv_[position_] == '"') {
            if (room == nullptr) {
                while (rooms_.size() <= index) rooms_.emplace_back();
                room = &rooms_[index];
                room->assign(csv_.substr(start, quote - start));
            }
            *room += '"';
            ++position_;
            continue;
        }
        if (!AtRowEnd() && csv_[position_] != separator_) {
            return std::string("после закрывающей кавычки идёт не разделитель «") + separator_ +
                   "»";
        }
        field = room != nullptr ? std::string_view(*room) : csv_.substr(start, quote - start);
        return {};
    }
}

std::optional<std::string> CsvReader::ReadPlain(std::string_view& field, bool& incomplete) {
    // Most fields are plain, and a search for any of four bytes would look at each byte four
    // times: eight bytes are looked at together, the first special one told by its bit.
    const char* const begin = csv_.data();
    const char* const end = begin + csv_.size();
    const char* at = begin + position_;
    const std::uint64_t separators = Repeated(separator_);
    for (;;) {
        if (end - at < 8) {
            while (at != end && *at != separator_ && *at != '\n' && *at != '\r' && *at != '"') {
                ++at;
            }
            break;
        }
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t found = Matches(word, separators) | Matches(word, Repeated('\n')) |
                                    Matches(word, Repeated('\r')) | Matches(word, Repeated('"'));
        if (found == 0) {
            at += 8;
            continue;
        }
        if constexpr (std::endian::native == std::endian::little) {
            at += std::countr_zero(found) / 8;
        } else {
            while (*at != separator_ && *at != '\n' && *at != '\r' && *at != '"') ++at;
        }
        break;
    }
    if (at != end && *at == '"') return "кавычка внутри поля, которое не заключено в кавычки";
    const auto stop = static_cast<std::size_t>(at - begin);
    if (stop == csv_.size() && more_) {
        incomplete = true;
        return {};
    }
    field = csv_.substr(position_, stop - position_);
    position_ = stop;
    return {};
}

CsvReader::Outcome CsvReader::Read(std::vector<std::string_view>& fields, std::size_t& line,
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
        if (count == fields.size()) fields.emplace_back();
        std::string_view& field = fields[count];
        field = {};
        bool incomplete = false;
        error = position_ < csv_.size() && csv_[position_] == '"'
                    ? ReadQuoted(field, count, incomplete)
                    : ReadPlain(field, incomplete);
        ++count;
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
