#pragma once

#include <filesystem>
#include <string_view>

namespace pko::test {

// A directory made fresh under the system's temporary directory, its name starting with
// `prefix`, and removed with everything in it when the object goes; for the benchmarks and
// the fuzz targets, whose runs are not wrapped in a directory of their own as tests are.
// Throws std::runtime_error, naming the reason, when it cannot be made.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(std::string_view prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace pko::test
