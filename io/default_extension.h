#pragma once

#include <filesystem>
#include <string_view>

namespace pko {

// `name` with `extension` (".zet", ".pdf") appended when its file name has none, as a user
// typing a bare name means; a name with any extension of its own is kept as it is.
std::filesystem::path WithDefaultExtension(const std::filesystem::path& name,
                                           std::string_view extension);

}  // namespace pko
