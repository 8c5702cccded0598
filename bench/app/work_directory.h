#pragma once

#include <filesystem>

namespace pko::bench {

// The directory a benchmark program works in: made fresh under the system's temporary
// directory, made current, with XDG_CONFIG_HOME inside it (pko works relative to the current
// directory and keeps its settings there), and removed with everything in it at exit.
// Stops the program (std::runtime_error, uncaught) when it cannot be made.
const std::filesystem::path& WorkDirectory();

}  // namespace pko::bench
