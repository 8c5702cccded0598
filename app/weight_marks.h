#pragma once

#include "files/appearance_settings.h"

class QMenuBar;

namespace pko {

// Makes the weight items of each font submenu of `bar` a group of radio items, so the menu
// shows which weight is in use. Call once, after BuildMenu.
void GroupWeightItems(QMenuBar& bar);

// Checks the weight items that `settings` uses; an item the settings do not name (a weight
// set by another program) leaves its submenu without a mark.
void MarkWeightsInUse(QMenuBar& bar, const AppearanceSettings& settings);

}  // namespace pko
