#pragma once

#include <string>
#include <string_view>

namespace pko {

// A text written on several lines (a spreadsheet cell with line breaks, say) for a field of
// one line: each run of CR and LF characters becomes one blank, so that the words on either
// side stay apart instead of running together where the break is dropped.
std::string OnOneLine(std::string_view text);

}  // namespace pko
