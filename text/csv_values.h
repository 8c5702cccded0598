#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pko {

// Appends one CSV value: in double quotes, with its quotes doubled, when it holds a comma, a
// double quote or a line break; else as it is.
void AppendCsvValue(std::string& csv, std::string_view value);

// The same for rows whose values are separated by `separator` (a spreadsheet's ';'), which
// then asks for the quotes instead of the comma.
void AppendCsvValue(std::string& csv, std::string_view value, char separator);

// Appends one CSV row of `values` (each as AppendCsvValue writes it), ended by CR LF.
void AppendCsvRow(std::string& csv, std::span<const std::string> values);

}  // namespace pko
