#pragma once

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

#include "form/field_map.h"

namespace pko {

class EditControl;

// The in-place editor over a field of the form: one line, or the two lines of a cell, in the
// blank's field face at the form's size, covering the place's editor rectangle and the
// height the field's value takes on the blank. It takes at most textLimit - 1 characters (a
// line break counts two, as it is stored). Only characters CP1251 can hold get in, whether
// typed, pasted or dropped; any other is refused where it is typed. A refusal, and a text
// that has reached the limit, are told in a hint just under the editor. There are no scroll
// bars. Tab and Shift+Tab are reported to the owner as moves; so is Enter in one line and on
// the second line of a cell, while Enter on a cell's first line starts the second. Escape
// puts back the text the editor was given (undoably). Every key stays in the editor, so the
// arrow keys move its caret and never reach the view below.
class FieldEdit final : public QWidget {
    Q_OBJECT

  public:
    // An empty editor for `field` (its rectangle in form coordinates), a child of
    // `viewport`, in the field face of weight `textWeight` (0 normal, else 1..1000); the
    // owner positions and shows it.
    FieldEdit(const CurrentField& field, std::int32_t textWeight, QWidget* viewport);
    ~FieldEdit() override;

    const CurrentField& Field() const { return field_; }
    // Where the editor stands on the form: the place's editor rectangle, as tall as the
    // field's value is drawn, so no piece of the value shows around it.
    QRect FormRect() const { return formRect_; }

    // The text in CP1251; the lines of a cell are joined by CR LF.
    std::string Text() const;
    // Replaces the text (CP1251, lines joined by CR LF) without a TextChanged; the caret
    // goes to its end. Escape brings this text back.
    void SetText(std::string_view cp1251);

    // The edit control inside, which takes the focus and the keys.
    QWidget* Control() const { return control_; }

    // Tints the editor and tells `mistake` in its tooltip; an empty text takes the mark off.
    void SetMistake(const QString& mistake);
    const QString& Mistake() const { return mistake_; }

    // The hint under the editor; hidden while there is nothing to tell.
    QLabel* Hint() const { return hint_; }

  signals:
    // Every change of the text, typed, pasted or undone.
    void TextChanged();
    // Tab (forward), Shift+Tab, or Enter where it moves on (forward).
    void TabPressed(bool forward);
    // A character CP1251 lacks was refused.
    void CharacterRefused(const QString& character);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ShowRefusal(const QString& character);
    void ShowFull();
    void ShowHint(const QString& text, bool refusal);
    void PlaceHint();
    void FollowText();
    void RestoreOpenedText();

    CurrentField field_;
    QRect formRect_;
    QWidget* control_ = nullptr;
    EditControl* edit_ = nullptr;  // the same control, as FieldEdit uses it
    // A child of the viewport, so it may stand outside the editor; the viewport may go first.
    QPointer<QLabel> hint_;
    std::string openedText_;
    QString mistake_;
};

}  // namespace pko
