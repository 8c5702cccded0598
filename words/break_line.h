#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pko {

// Where a text breaks to fit a line of width characters: the length of the head, which holds
// at most width - 1 characters. A text that short stays whole. A longer one breaks after the
// last space that stands before the width, the head keeping that space; without such a
// space (one long word) the head is the first width - 1 characters. An empty text gives 0.
std::size_t BreakPoint(std::string_view text, std::uint8_t width);

// Splits text at its BreakPoint: text keeps the head, tail receives the rest.
void BreakLine(std::string& text, std::string& tail, std::uint8_t width);

}  // namespace pko
