/*
 * Maintains a short list of order files, newest first and without repeats, and moves it to and
 * from a text file of one name a line. Every name enters through Remember, loaded ones included,
 * so the absolute form, the order and the limit are settled in one place. Saving replaces the file
 * with the current list.
 */
#include "files/recent_orders.h"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "io/safe_replace.h"
#include "io/streams.h"

namespace pko {
namespace {

std::filesystem::path Absolute(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // When the absolute name cannot be made, the name is kept as given. Normalising drops "." and
    // "..", so "/a/./1" and "/a/1" become one mention; links are not resolved.
    return error ? file : absolute.lexically_normal();
}

}  // namespace

RecentOrders::RecentOrders(std::vector<std::filesystem::path> files) {
    // Remember puts each name in front, so going from the last to the first keeps the given order.
    // Of a repeated name the foremost mention stays: a, b, a becomes a, b.
    for (auto it = files.rbegin(); it != files.rend(); ++it) Remember(*it);
}

void RecentOrders::Remember(const std::filesystem::path& file) {
    // This copy is made before the list changes, so `file` may refer to an element of Files().
    const std::filesystem::path absolute = Absolute(file);
    Forget(absolute);
    files_.insert(files_.begin(), absolute);
    if (files_.size() > kMaxCount) files_.resize(kMaxCount);
}

void RecentOrders::Forget(const std::filesystem::path& file) {
    const std::filesystem::path absolute = Absolute(file);
    files_.erase(std::remove(files_.begin(), files_.end(), absolute), files_.end());
}

RecentOrders LoadRecentOrders(const std::filesystem::path& file, FileLayer& files) {
    std::unique_ptr<File> input;
    std::string text;
    // The few names kept, each at most a path's length: a larger file is not ours.
    constexpr std::uint64_t kLongestFile = RecentOrders::kMaxCount * 4096;
    if (files.Open(file, FileAccess::kRead, input) || ReadToEnd(*input, text, kLongestFile)) {
        return {};
    }
    std::vector<std::filesystem::path> names;
    std::istringstream lines(text);
    // Skipped lines do not count towards the limit: eight absolute names are taken even with other
    // lines among them.
    for (std::string line; std::getline(lines, line) && names.size() < RecentOrders::kMaxCount;) {
        const std::filesystem::path name(line);
        if (name.is_absolute()) names.push_back(name);
    }
    return RecentOrders(std::move(names));
}

std::string RecentOrdersText(const RecentOrders& recent) {
    std::string text;
    for (const std::filesystem::path& file : recent.Files()) text += file.string() + "\n";
    return text;
}

Result SaveRecentOrders(const RecentOrders& recent, const std::filesystem::path& file,
                        FileLayer& files) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return SystemFailure(error.value(), file.parent_path());
    const std::string text = RecentOrdersText(recent);
    return ReplaceFile(files, file, [&](File& output) { return output.Write(text); });
}

}  // namespace pko
