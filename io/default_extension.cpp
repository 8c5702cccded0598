#include "io/default_extension.h"

namespace pko {

std::filesystem::path WithDefaultExtension(const std::filesystem::path& name,
                                           std::string_view extension) {
    const std::filesystem::path file = name.filename();
    // A folder ("po/", ".", "..") names no file to extend.
    if (file.empty() || file == "." || file == ".." || file.has_extension()) return name;
    std::filesystem::path extended = name;
    extended += extension;
    return extended;
}

}  // namespace pko
