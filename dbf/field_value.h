#pragma once

#include <span>
#include <string_view>

#include "dbf/table_info.h"

namespace pko {

// The text of a field of type `type` held in `field` (at most 255 characters):
// C and D up to the first NUL, N its digits and points, L its first byte, others empty.
// The view points into `field`, except for N, whose digits and points are gathered into
// `digits` and viewed there.
std::string_view ReadFieldValue(char type, std::span<const char> field,
                                std::span<char, kMaxFieldText> digits);

// Fills all of `field` with `value` as a field of type `type`: C left-aligned and NUL-padded;
// N the part before the first space, right-aligned in spaces (a longer one keeps its first
// characters); D, L and others left-aligned and space-padded. Longer values are cut.
void WriteFieldValue(char type, std::span<char> field, std::string_view value);

}  // namespace pko
