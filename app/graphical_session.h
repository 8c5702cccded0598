#pragma once

#include <optional>
#include <string>

#include "app/working_directory.h"

namespace pko {

// Whether the window has somewhere to open: a Qt platform named in QT_QPA_PLATFORM, an X
// display or a Wayland one. Returns the Russian message (UTF-8) when it has not, which points
// to the export that needs no display.
std::optional<std::string> MissingGraphicalSession(const Environment& environment);

// The Qt platform to ask for when the environment names none: Wayland when it is the only
// display (no XWayland), so that the window does not try X and fail; empty otherwise, and
// Qt chooses.
std::string PlatformForSession(const Environment& environment);

}  // namespace pko
