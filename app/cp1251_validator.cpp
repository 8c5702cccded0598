/*
 * Finds the first character of a text that CP1251 cannot hold and refuses editor input containing
 * one.
 */
#include "app/cp1251_validator.h"

#include "text/qt_text.h"

namespace pko {

QString FirstCharacterOutsideCp1251(const QString& text) {
    qsizetype failure = 0;
    if (Cp1251FromQString(text, &failure)) return {};
    // A character such as an emoji takes two UTF-16 units; both are returned.
    return text.mid(failure, text.at(failure).isHighSurrogate() ? 2 : 1);
}

QValidator::State Cp1251Validator::validate(QString& input, int& /*position*/) const {
    refused_ = FirstCharacterOutsideCp1251(input);
    return refused_.isEmpty() ? Acceptable : Invalid;
}

}  // namespace pko
