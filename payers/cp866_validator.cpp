#include "payers/cp866_validator.h"

#include "text/code_pages.h"
#include "text/qt_text.h"

namespace pko {

QValidator::State Cp866Validator::validate(QString& input, int& /*position*/) const {
    refused_.clear();
    qsizetype failure = 0;
    const std::optional<std::string> ansi = Cp1251FromQString(input, &failure);
    if (!ansi) {
        // A character beyond the basic plane is two UTF-16 units; name it whole.
        refused_ = input.mid(failure, input.at(failure).isHighSurrogate() ? 2 : 1);
        return Invalid;
    }
    const CodePageResult oem = AnsiToOemText(*ansi);
    if (!oem.Ok()) {
        refused_ = QStringFromCp1251(std::string_view(*ansi).substr(*oem.firstFailure, 1));
        return Invalid;
    }
    return Acceptable;
}

}  // namespace pko
