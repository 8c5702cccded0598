/*
 * Lets a plain Enter click the dialog's focused push button, and returns false when the key is
 * another or no enabled push button has the focus.
 */
#include "payers/dialog_keys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace pko {

bool IsEnterKey(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Masking out KeypadModifier lets the numeric pad's Enter through, while Ctrl+Enter still
    // fails.
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool PressFocusedButton(QDialog& dialog, const QKeyEvent& event) {
    if (!IsEnterKey(event)) return false;
    auto* button = qobject_cast<QPushButton*>(dialog.focusWidget());
    if (button == nullptr || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace pko
