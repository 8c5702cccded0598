/*
 * Copies the text in one pass, writing a blank only at the first character of a run of breaks, so
 * CR LF gives one blank.
 */
#include "text/one_line.h"

namespace pko {

std::string OnOneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    bool inBreak = false;
    for (const char c : text) {
        const bool isBreak = c == '\r' || c == '\n';
        if (!isBreak) {
            line += c;
        } else if (!inBreak) {
            line += ' ';
        }
        inBreak = isBreak;
    }
    return line;
}

}  // namespace pko
