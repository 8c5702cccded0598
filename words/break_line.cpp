/*
 * Breaks a text after the last space within its first width - 1 characters: "abcd efgh ijk" at
 * width 10 breaks after "abcd ".
 */
#include "words/break_line.h"

namespace pko {

std::size_t BreakPoint(std::string_view text, std::uint8_t width) {
    const std::size_t fits = width > 0 ? width - 1u : 0u;
    if (text.size() <= fits) return text.size();
    const std::size_t space = text.substr(0, fits).rfind(' ');
    return space == std::string_view::npos ? fits : space + 1;
}

void BreakLine(std::string& text, std::string& tail, std::uint8_t width) {
    const std::size_t head = BreakPoint(text, width);
    // The tail must be copied before the resize drops it.
    tail.assign(text, head);
    text.resize(head);
}

}  // namespace pko
