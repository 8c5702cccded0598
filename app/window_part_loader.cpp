#include "app/window_part_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace pko {
namespace {

namespace fs = std::filesystem;

// Where the library `file` may be: beside the executable (the build tree) or in the private
// library folder the install puts it in, found relative to the executable so that a moved
// install still finds it.
std::vector<fs::path> LibraryCandidates(const char* file) {
    std::error_code unknown;
    const fs::path executable = fs::read_symlink("/proc/self/exe", unknown);
    if (unknown) return {file};
    const fs::path folder = executable.parent_path();
    return {folder / file, folder / PKO_LIBRARY_DIR_FROM_BIN / file};
}

}  // namespace

int RunWindowPart(const WindowPartCall& call) {
    const char* file = LibraryFileFor(call.part);
    std::string reasons;
    for (const fs::path& candidate : LibraryCandidates(file)) {
        std::error_code unknown;
        if (!fs::exists(candidate, unknown)) continue;
        // Never closed: the Qt application and its plugins live until the process ends.
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            reasons += std::string("\n  ") + dlerror();
            continue;
        }
        const auto entry = reinterpret_cast<WindowPartEntry>(dlsym(library, kWindowPartEntryName));
        if (entry == nullptr) {
            reasons += std::string("\n  ") + dlerror();
            continue;
        }
        return entry(call);
    }
    std::fprintf(stderr, "pko: не удалось загрузить библиотеку «%s»%s\n", file,
                 reasons.empty() ? ": файл не найден рядом с программой" : reasons.c_str());
    return 1;
}

}  // namespace pko
