#pragma once

class QDialog;
class QKeyEvent;

namespace pko {

// The payer dialogs have no default button: Enter presses the push button that has the
// focus, as on the system the dialogs come from. Returns true when `event` was Enter and a
// button was pressed.
bool PressFocusedButton(QDialog& dialog, const QKeyEvent& event);

// True for Enter and Return without other modifiers than the keypad's.
bool IsEnterKey(const QKeyEvent& event);

}  // namespace pko
