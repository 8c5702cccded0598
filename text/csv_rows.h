#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pko {

// Reads CSV rows one by one: fields separated by `separator` (a comma, or the semicolon of
// spreadsheets in Russian), rows ended by LF, CR LF or CR, a field in double quotes may hold
// separators, line breaks and doubled quotes. The bytes are not interpreted otherwise: any
// ASCII-compatible encoding reads alike.
//
// The text may come in pieces: a reader told that more may follow (`more`) stops before a
// row it cannot yet see whole, and goes on over the next text given to Continue, which starts
// with that row (RowStart tells where it began). The text given must outlive its use.
class CsvReader {
  public:
    explicit CsvReader(std::string_view csv, char separator = ',', bool more = false)
        : csv_(csv), separator_(separator), more_(more) {}

    enum class Outcome { kRow, kEnd, kNeedMore };

    // The next row into `fields`, with `line` the number (from 1) of the line it starts on:
    // kRow; kEnd at the end of the text; kNeedMore when the row may go on past the text
    // given (only while more may follow). On malformed quoting `error` receives the reason in
    // Russian (UTF-8), the outcome is kRow and the reader stops. The fields point into the
    // text given, or into the reader's own room for a quoted field with doubled quotes, and
    // stay valid until the next Read or Continue.
    Outcome Read(std::vector<std::string_view>& fields, std::size_t& line,
                 std::optional<std::string>& error);

    // Read for a whole text given at once: false at its end.
    bool Next(std::vector<std::string_view>& fields, std::size_t& line,
              std::optional<std::string>& error) {
        return Read(fields, line, error) == Outcome::kRow;
    }

    // Where in the text the rows not yet read begin, and the line they begin on.
    std::size_t RowStart() const { return position_; }
    std::size_t Line() const { return line_; }
    // The text from RowStart on, for a caller that reads a row there itself; SkipRow then
    // goes past it: `length` bytes, its line end included, all on one line.
    std::string_view Rest() const { return csv_.substr(position_); }
    void SkipRow(std::size_t length) {
        position_ += length;
        ++line_;
    }
    // Goes on over `csv`, which starts where RowStart was; `more` as for the constructor.
    void Continue(std::string_view csv, bool more) {
        csv_ = csv;
        position_ = 0;
        more_ = more;
    }

  private:
    bool AtRowEnd() const;
    bool NeedsMoreAtRowEnd() const;
    void SkipRowEnd();
    // Each returns nullopt when read, else the reason; `incomplete` is set when the field may
    // go on past the text given. A quoted field with doubled quotes is undone into the room
    // of field `index`.
    std::optional<std::string> ReadQuoted(std::string_view& field, std::size_t index,
                                          bool& incomplete);
    std::optional<std::string> ReadPlain(std::string_view& field, bool& incomplete);

    std::string_view csv_;
    char separator_;
    bool more_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    // Room for the fields with doubled quotes, by field, kept from row to row so that it is
    // reused; a deque, since a view into one must outlive the growth of the others.
    std::deque<std::string> rooms_;
};

}  // namespace pko
