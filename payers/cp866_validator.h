#pragma once

#include <QString>
#include <QValidator>

namespace pko {

// Accepts only text that the payer table can hold: every character must exist in CP1251 and
// in CP866. Remembers the first character it refused, so the editor can say which one.
class Cp866Validator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;

    // The character of the last refusal, empty when the last text was accepted.
    const QString& Refused() const { return refused_; }
    void ForgetRefused() { refused_.clear(); }

  private:
    mutable QString refused_;
};

}  // namespace pko
