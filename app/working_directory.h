#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace pko {

// Looks up an environment variable: null when it is not set. std::getenv in the program.
using Environment = std::function<const char*(const char*)>;

// The folder the program keeps its files in when the desktop starts it:
// $XDG_DATA_HOME/pko, or ~/.local/share/pko when XDG_DATA_HOME is unset, empty or relative.
// Empty when neither it nor HOME names a folder.
std::filesystem::path DesktopDataDirectory(const Environment& environment);

// Makes `files` absolute against the current directory ("-", standard input, stays), then
// creates the desktop data directory when missing and makes it the current directory, so
// files named on the command line are still found where they lie. Returns the Russian
// reason of a failure (UTF-8); the current directory is unchanged then.
std::optional<std::string> EnterDesktopDataDirectory(std::vector<std::string>& files,
                                                     const Environment& environment);

// Enters the desktop data directory when the command line says the desktop started the
// program (for the window and the batch forms); otherwise leaves the current directory.
std::optional<std::string> EnterWorkingDirectory(CommandLine& line, const Environment& environment);

}  // namespace pko
