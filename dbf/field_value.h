#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pko {

// The text of a field of type `type` held in `field` (at most 255 characters):
// C and D up to the first NUL, N its digits and points, L its first byte, others empty.
std::string ReadFieldValue(char type, std::span<const char> field);

// Fills all of `field` with `value` as a field of type `type`: C left-aligned and NUL-padded;
// N the part before the first space, right-aligned in spaces (a longer one keeps its first
// characters); D, L and others left-aligned and space-padded. Longer values are cut.
void WriteFieldValue(char type, std::span<char> field, std::string_view value);

}  // namespace pko
