#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "io/file_layer.h"
#include "io/result.h"

namespace pko {

// How the form looks on screen and on paper. Read by the drawing every time it builds its
// fonts and text colour; changed only by the appearance commands.
struct AppearanceSettings {
    // The only weights the commands set: "Тонкий", "Полужирный", "Жирный". 1000 lies above
    // the usual maximum and reaches the font unchanged.
    static constexpr std::int16_t kThin = 1;
    static constexpr std::int16_t kSemibold = 700;
    static constexpr std::int16_t kBold = 1000;

    std::int16_t BlankWeight = kThin;  // the blank's captions
    std::int16_t TextWeight = kThin;   // the entered text on the screen
    // The entered text's colour: red in the low byte, then green, then blue, top byte zero.
    std::uint32_t TextColor = 0;
    // No meaning for the appearance; kept so that saving writes back what was read.
    std::uint32_t reserved = 0;

    friend bool operator==(const AppearanceSettings&, const AppearanceSettings&) = default;
};

// The stored form: 12 bytes, little-endian, in member order.
inline constexpr std::size_t kAppearanceFileSize = 12;
inline constexpr const char* kAppearanceFileName = "appearance.dat";

// Reads the settings from `file`. A file that is missing, unreadable, not a regular file or
// shorter than kAppearanceFileSize gives the built-in values; bytes after the first twelve are
// ignored. Never reports.
AppearanceSettings LoadAppearance(const std::filesystem::path& file);

// Writes `settings` as the whole content of `file`, creating its directory when missing,
// through ReplaceFile, so a failed save leaves the old file whole. A failure names the file
// or its folder; callers keep the settings in effect for the run.
Result SaveAppearance(const AppearanceSettings& settings, const std::filesystem::path& file);
// The same through `files`.
Result SaveAppearance(FileLayer& files, const AppearanceSettings& settings,
                      const std::filesystem::path& file);

}  // namespace pko
