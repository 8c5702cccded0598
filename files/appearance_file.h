#pragma once

#include <filesystem>

namespace pko {

// "appearance.dat" in the user's configuration folder for the program (XDG_CONFIG_HOME
// moves it). Needs the application name set.
std::filesystem::path AppearanceFile();

}  // namespace pko
