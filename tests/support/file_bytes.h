#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pko::test {

// Whole-file helpers for fixtures made in code; they throw std::runtime_error on failure so a
// broken fixture stops the test instead of passing it vacuously.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pko::test
