#pragma once

namespace pko {

// Sets the font system up with only the faces the printed and exported blank uses (Liberation
// Mono, regular and bold, and DejaVu Sans, the default font whose height sets the printer's
// scale), registered by their files, and the rendering settings of a stock system, instead
// of reading the whole system's font configuration and every installed font: a batch export
// starts several milliseconds sooner and draws the same pixels. Call before the Qt
// application is made. Returns false and changes nothing when a face file is missing or the
// user chose a font configuration of their own (FONTCONFIG_FILE); the system's fonts are
// used then.
bool UseOnlyTheBlanksFonts();

}  // namespace pko
