/*
 * Converts between CP1251 and QString one character at a time, so byte and QChar indexes match in
 * both directions.
 */
#include "text/qt_text.h"

#include "text/code_pages.h"

namespace pko {

QString QStringFromCp1251(std::string_view cp1251) {
    // The characters start uninitialized, so the loop must write exactly one for each byte.
    QString out(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
    QChar* character = out.data();
    for (char byte : cp1251) *character++ = QChar(static_cast<char16_t>(Cp1251ToUnicode(byte)));
    return out;
}

std::optional<std::string> Cp1251FromQString(const QString& text, qsizetype* firstFailure) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<char> byte = UnicodeToCp1251(text[i].unicode());
        if (!byte) {
            // Reached only on failure: after a success the caller's index is unchanged.
            if (firstFailure) *firstFailure = i;
            return std::nullopt;
        }
        out += *byte;
    }
    return out;
}

}  // namespace pko
