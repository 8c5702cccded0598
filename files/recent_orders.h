#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "io/file_layer.h"

namespace pko {

// The order files last opened or saved, newest first, for "Последние ордера".
class RecentOrders {
  public:
    static constexpr std::size_t kMaxCount = 8;

    RecentOrders() = default;
    explicit RecentOrders(std::vector<std::filesystem::path> files);

    // Puts `file` first (made absolute), dropping an older mention and the oldest beyond
    // kMaxCount.
    void Remember(const std::filesystem::path& file);
    void Forget(const std::filesystem::path& file);

    const std::vector<std::filesystem::path>& Files() const { return files_; }

  private:
    std::vector<std::filesystem::path> files_;
};

// "recent_orders.txt" in the configuration folder: one absolute file name a line (UTF-8).
inline constexpr char kRecentOrdersFileName[] = "recent_orders.txt";

// Reads the list; a missing or unreadable file (or one that is not a regular file) gives an
// empty list, and lines that are not absolute names are skipped.
RecentOrders LoadRecentOrders(const std::filesystem::path& file, FileLayer& files = PosixFiles());

// The list as the file holds it.
std::string RecentOrdersText(const RecentOrders& recent);

// Writes the list as the whole content of `file` (its folder created when missing), replaced
// only once written whole. A failure names the file or its folder.
Result SaveRecentOrders(const RecentOrders& recent, const std::filesystem::path& file,
                        FileLayer& files = PosixFiles());

}  // namespace pko
