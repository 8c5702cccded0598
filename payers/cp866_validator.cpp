/*
 * Repairs an editor's text instead of rejecting it: validate rebuilds the input character by
 * character, keeps the cursor beside the same text and returns Acceptable in every case.
 */
#include "payers/cp866_validator.h"

#include "text/code_pages.h"
#include "text/qt_text.h"
#include "text/typography.h"

namespace pko {
namespace {

// A character has to pass both code pages: first Unicode to CP1251, then that single byte to
// CP866.
bool TableHolds(char32_t character) {
    const std::optional<char> ansi = UnicodeToCp1251(character);
    return ansi && AnsiToOemText(std::string_view(&*ansi, 1)).Ok();
}

}  // namespace

QValidator::State Cp866Validator::validate(QString& input, int& position) const {
    QString held;
    held.reserve(input.size());
    QString firstRefused;
    int newPosition = position;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const bool pair = input.at(i).isHighSurrogate() && i + 1 < input.size();
        const char32_t character =
            pair ? QChar::surrogateToUcs4(input.at(i), input.at(i + 1)) : input.at(i).unicode();
        const qsizetype units = pair ? 2 : 1;
        const std::string_view plain = PlainFormOf(character);
        QString replacement;
        if (!plain.empty()) {
            replacement = QString::fromLatin1(plain.data(), qsizetype(plain.size()));
        } else if (TableHolds(character)) {
            replacement = input.mid(i, units);
        } else if (firstRefused.isEmpty()) {
            firstRefused = input.mid(i, units);
        }
        // Only characters that start before the cursor move it, by the change in their length. In
        // "a…b" with the cursor at 2, the ellipsis becomes three dots and the cursor goes to 4; a
        // dropped letter moves it back by 1.
        if (i < position) newPosition += static_cast<int>(replacement.size() - units);
        held += replacement;
        i += units - 1;
    }
    if (held != input) {
        input = held;
        position = newPosition;
    }
    if (!firstRefused.isEmpty() && refused_) refused_(firstRefused);
    return Acceptable;
}

}  // namespace pko
