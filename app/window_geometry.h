#pragma once

#include <filesystem>

#include "io/result.h"

class QWidget;

namespace pko {

inline constexpr const char* kWindowGeometryFileName = "window.dat";

// Where the main window keeps its last size and position: kWindowGeometryFileName beside the
// appearance settings. Needs the application name set.
std::filesystem::path WindowGeometryFile();

// Gives `window` the size, position and state kept in `file`. Returns false, and leaves the
// window as it was, when the file is missing, not a regular file, unreadable or holds no
// geometry as `window` would save it.
bool RestoreWindowGeometry(QWidget& window, const std::filesystem::path& file);

// Writes the geometry of `window` as the whole content of `file`, creating its folder when
// missing, through the one safe replace, so a failed write leaves the old file whole.
// A failure names the file or its folder.
Result SaveWindowGeometry(const QWidget& window, const std::filesystem::path& file);

}  // namespace pko
