#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pko {

// Reads CSV rows one by one: fields separated by `separator` (a comma, or the semicolon of
// spreadsheets in Russian), rows ended by LF, CR LF or CR, a field in double quotes may hold
// separators, line breaks and doubled quotes. The bytes are not interpreted otherwise: any
// ASCII-compatible encoding reads alike. `csv` must outlive the reader.
class CsvReader {
  public:
    explicit CsvReader(std::string_view csv, char separator = ',')
        : csv_(csv), separator_(separator) {}

    // The next row into `fields`, with `line` the number (from 1) of the line it starts on.
    // Returns false at the end of the text. On malformed quoting `error` receives the reason
    // in Russian (UTF-8) and the reader stops.
    bool Next(std::vector<std::string>& fields, std::size_t& line,
              std::optional<std::string>& error);

  private:
    bool AtRowEnd() const;
    void SkipRowEnd();
    std::optional<std::string> ReadQuoted(std::string& field);
    std::optional<std::string> ReadPlain(std::string& field);

    std::string_view csv_;
    char separator_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
};

}  // namespace pko
