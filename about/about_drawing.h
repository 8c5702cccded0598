#pragma once

#include <cstdint>
#include <string_view>

#include "form/canvas.h"

namespace pko {

// The About window's picture, in its client pixels.
inline constexpr std::int32_t kAboutWidth = 350;
inline constexpr std::int32_t kAboutHeight = 140;
// Where the office-supplies picture goes; it is ANDed into the paper.
inline constexpr std::int32_t kAboutPictureX = 7;
inline constexpr std::int32_t kAboutPictureY = 12;
// The line naming the maker, UTF-8.
inline constexpr char kAboutMakerLine[] = "Разработчики pko";

// The pale squared paper: a near-white frame over the whole window with the canvas's pen,
// then 40 horizontal and 34 vertical lines ten pixels apart. Leaves the canvas's pen and
// brush as they were.
void DrawAboutPaper(Canvas& canvas);

// The program's name before its version, UTF-8.
inline constexpr char kAboutProgramLine[] = "Приходный кассовый ордер, версия ";

// "2000", the maker's line and, under the picture, the program's name with `version`
// (CP1251), in the canvas's font and text colour, on a transparent background.
void DrawAboutTexts(Canvas& canvas, std::string_view version);

}  // namespace pko
