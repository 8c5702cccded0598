#pragma once

#include <QString>
#include <QValidator>

#include <utility>

namespace pko {

// Accepts only text that the order can hold: every character must exist in CP1251.
// Remembers the first character it refused, so the editor can say which one.
class Cp1251Validator final : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;

    // The character of the last refusal, once: empty when it was taken already or the last
    // text was accepted.
    QString TakeRefused() { return std::exchange(refused_, {}); }

  private:
    mutable QString refused_;
};

// The first character of `text` that CP1251 cannot hold (a pair of UTF-16 units beyond the
// basic plane), or an empty string when it holds them all.
QString FirstCharacterOutsideCp1251(const QString& text);

}  // namespace pko
