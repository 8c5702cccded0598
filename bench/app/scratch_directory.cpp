/*
 * Makes a uniquely named directory on the first WorkDirectory() call, moves the process and its
 * settings folder into it, and deletes it when static objects are destroyed at exit.
 */
#include "scratch_directory.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace pko::bench {
namespace {

namespace fs = std::filesystem;

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "pko-bench.XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer, and
        // path_ can be set only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
        fs::create_directories(path_ / "config");
        setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
        fs::current_path(path_);
    }
    ~ScratchDirectory() {
        // With an error_code a failed removal does not throw, which in a destructor would end the
        // program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

const std::filesystem::path& WorkDirectory() {
    static const ScratchDirectory directory;
    return directory.Path();
}

}  // namespace pko::bench
