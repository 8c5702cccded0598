#include "text/one_line.h"

namespace pko {

std::string OnOneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find_first_of("\r\n", at);
        line.append(text.substr(at, end - at));
        if (end == std::string_view::npos) break;
        line += ' ';
        at = text.find_first_not_of("\r\n", end);
        if (at == std::string_view::npos) break;
    }
    return line;
}

}  // namespace pko
