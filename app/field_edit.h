#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "form/field_map.h"

namespace pko {

// The in-place editor over a field of the form: one line, or the two lines of a cell, in the
// place's editor rectangle, taking at most textLimit - 1 characters (a line break counts
// two, as it is stored). Only characters CP1251 can hold get in, whether typed, pasted or
// dropped; any other is refused where it is typed and named in a tooltip. There are no
// scroll bars, and no key closes it: Enter starts the second line of a cell and does
// nothing in one line; Tab and Shift+Tab are reported to the owner. Every key stays in
// the editor, so the arrow keys move its caret and never reach the view below.
class FieldEdit final : public QWidget {
    Q_OBJECT

  public:
    // An empty editor for `field` (its rectangle in form coordinates), a child of
    // `viewport`; the owner positions and shows it.
    FieldEdit(const CurrentField& field, QWidget* viewport);

    const CurrentField& Field() const { return field_; }
    QRect FormRect() const { return {field_.x, field_.y, field_.width, field_.height}; }

    // The text in CP1251; the lines of a cell are joined by CR LF.
    std::string Text() const;
    // Replaces the text (CP1251, lines joined by CR LF) without a TextChanged; the caret
    // goes to its end.
    void SetText(std::string_view cp1251);

    // The edit control inside, which takes the focus and the keys.
    QWidget* Control() const { return control_; }

    // Tints the editor and tells `mistake` in its tooltip; an empty text takes the mark off.
    void SetMistake(const QString& mistake);
    const QString& Mistake() const { return mistake_; }

  signals:
    // Every change of the text, typed, pasted or undone.
    void TextChanged();
    // Tab (forward) or Shift+Tab was pressed.
    void TabPressed(bool forward);
    // A character CP1251 lacks was refused.
    void CharacterRefused(const QString& character);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowRefusal(const QString& character);

    CurrentField field_;
    QWidget* control_ = nullptr;
    QString mistake_;
};

}  // namespace pko
