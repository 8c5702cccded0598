#pragma once

#include "files/appearance_settings.h"
#include "files/color_dialog_state.h"

class QWidget;

namespace pko {

// Whether `command` is one of the "Настройки" commands RunAppearanceCommand handles: the
// six weights and "Цвет".
bool IsAppearanceCommand(int command);

// Runs appearance command `command`: a weight command sets its weight; "Цвет" runs the
// colour dialog over `colorState` and, only after "Выбрать", sets the text colour from it.
// A change is saved at once to AppearanceFile(); when that fails, a message names the file
// and the reason, and the change stays in effect for the run. Returns true when `settings`
// changed, so the caller redraws the form.
bool RunAppearanceCommand(int command, AppearanceSettings& settings, ColorDialogState& colorState,
                          QWidget* parent);

}  // namespace pko
