/*
 * Enters a scratch directory on the first call and holds it in a function-local static, so later
 * calls return the same path.
 */
#include "work_directory.h"

#include <cstdlib>

#include "scratch_directory.h"

namespace pko::bench {
namespace {

struct EnteredDirectory {
    // Initialised before the constructor's body, which already needs its path.
    test::ScratchDirectory scratch{"pko-bench"};

    EnteredDirectory() {
        const std::filesystem::path config = scratch.Path() / "config";
        std::filesystem::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        std::filesystem::current_path(scratch.Path());
    }
};

}  // namespace

const std::filesystem::path& WorkDirectory() {
    static const EnteredDirectory directory;
    return directory.scratch.Path();
}

}  // namespace pko::bench
