#pragma once

#include <functional>

#include <QString>
#include <QValidator>

namespace pko {

// Lets into an editor only text that the payer table can hold, as the user types or pastes
// it: typographic quotes, dashes, the ellipsis and the no-break space become their plain
// forms (see PlainFormOf), and any other character that CP1251 or CP866 lacks is dropped,
// the rest of the text staying as it was. Each drop is told to `refused` with the first
// character dropped, so the dialog can say why.
class Cp866Validator : public QValidator {
    Q_OBJECT

  public:
    Cp866Validator(std::function<void(const QString&)> refused, QObject* parent)
        : QValidator(parent), refused_(std::move(refused)) {}

    State validate(QString& input, int& position) const override;

  private:
    std::function<void(const QString&)> refused_;
};

}  // namespace pko
