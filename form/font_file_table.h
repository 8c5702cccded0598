#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pko {

// The table `tag` (four letters, such as "head") of the TrueType or OpenType font in `file`,
// read straight from the file's table directory without loading the font; none when the file
// cannot be read, is no such font (a collection of fonts included) or holds no such table.
std::optional<std::string> FontFileTable(const std::filesystem::path& file, std::string_view tag);

}  // namespace pko
