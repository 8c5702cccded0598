#pragma once

#include <filesystem>

#include "files/appearance_settings.h"
#include "form/order_printout.h"

namespace pko {

// "appearance.dat" in the user's configuration folder for the program (XDG_CONFIG_HOME
// moves it). Needs the application name set.
std::filesystem::path AppearanceFile();

// The settings as the drawing takes them.
FormAppearance ToFormAppearance(const AppearanceSettings& settings);

}  // namespace pko
