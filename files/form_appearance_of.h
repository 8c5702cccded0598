#pragma once

#include "files/appearance_settings.h"
#include "form/form_appearance.h"

namespace pko {

// The settings as the drawing takes them: the weights as they are, the colour's three
// low bytes as red, green and blue.
FormAppearance ToFormAppearance(const AppearanceSettings& settings);

}  // namespace pko
