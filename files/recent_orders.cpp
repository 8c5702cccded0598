#include "files/recent_orders.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace pko {
namespace {

std::filesystem::path Absolute(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return error ? file : absolute.lexically_normal();
}

}  // namespace

RecentOrders::RecentOrders(std::vector<std::filesystem::path> files) {
    for (auto it = files.rbegin(); it != files.rend(); ++it) Remember(*it);
}

void RecentOrders::Remember(const std::filesystem::path& file) {
    const std::filesystem::path absolute = Absolute(file);
    Forget(absolute);
    files_.insert(files_.begin(), absolute);
    if (files_.size() > kMaxCount) files_.resize(kMaxCount);
}

void RecentOrders::Forget(const std::filesystem::path& file) {
    const std::filesystem::path absolute = Absolute(file);
    files_.erase(std::remove(files_.begin(), files_.end(), absolute), files_.end());
}

RecentOrders LoadRecentOrders(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::vector<std::filesystem::path> files;
    for (std::string line; std::getline(stream, line) && files.size() < RecentOrders::kMaxCount;) {
        const std::filesystem::path name(line);
        if (name.is_absolute()) files.push_back(name);
    }
    return RecentOrders(std::move(files));
}

std::string RecentOrdersText(const RecentOrders& recent) {
    std::string text;
    for (const std::filesystem::path& file : recent.Files()) text += file.string() + "\n";
    return text;
}

}  // namespace pko
