#include "io/safe_replace.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace pko {
namespace {

constexpr unsigned kNewFileMode = 0666;  // less the umask, as any new file
constexpr int kNameAttempts = 100;
// The longest file name the file systems we write to take, in bytes.
constexpr std::size_t kLongestName = 255;
// What a temporary name adds to its stem: two points, the process number, a point, the
// counter and ".tmp", each number at its longest.
constexpr std::size_t kTemporaryNameExtra = 2 + 10 + 1 + 10 + 4;

// The part of a temporary name that tells which target it stands beside: the target's own
// name, or for a name too long to carry more, a hash of it (FNV-1a), so that any name the file
// system takes can be written and replaced.
std::string TemporaryStem(const std::filesystem::path& target) {
    std::string name = target.filename().string();  // not const: returned by move
    if (name.size() + kTemporaryNameExtra <= kLongestName) return name;
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return DirectoryOf(target) / ("." + TemporaryStem(target) + "." + std::to_string(::getpid()) +
                                  "." + std::to_string(counter++) + ".tmp");
}

// The process that made temporary `name` of `stem` (".STEM.PID.N.tmp"), or 0 when the name is
// not one of ours.
pid_t TemporaryOwner(std::string_view name, std::string_view stem) {
    const std::string prefix = "." + std::string(stem) + ".";
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(4);
    const std::size_t point = name.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == name.size()) return 0;
    const std::string_view pid = name.substr(0, point);
    const std::string_view number = name.substr(point + 1);
    const auto digits = [](std::string_view text) {
        return text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(pid) || !digits(number) || pid.size() > 10) return 0;
    const unsigned long long value = std::stoull(std::string(pid));
    return value > 0 && value <= static_cast<unsigned long long>(INT_MAX)
               ? static_cast<pid_t>(value)
               : 0;
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Temporaries beside `target` left by a writer of it that was killed: a process still
// running may be writing its own, so only those of processes gone are removed.
void RemoveStaleTemporaries(FileLayer& files, const std::filesystem::path& target) {
    const std::string stem = TemporaryStem(target);
    const std::filesystem::path directory = DirectoryOf(target);
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = TemporaryOwner(entry->d_name, stem);
        if (owner != 0 && owner != self && ProcessGone(owner)) {
            static_cast<void>(files.Remove(directory / entry->d_name));
        }
    }
    ::closedir(listing);
}

// A failure on a name of our own (the temporary, the old file stepping aside) is the target's
// to the caller, who knows of no other name.
Result AsTarget(Result result, const std::filesystem::path& ours,
                const std::filesystem::path& target) {
    if (result && result->file == ours) result->file = target;
    return result;
}

}  // namespace

std::filesystem::path DirectoryOf(const std::filesystem::path& name) {
    return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

Replacement::Replacement(FileLayer& files, std::filesystem::path target)
    : files_(files), target_(std::move(target)) {}

Replacement::~Replacement() {
    if (!temporary_.empty()) static_cast<void>(files_.Remove(temporary_));
}

Result Replacement::Create(std::unique_ptr<File>& file) {
    FileStatus old;
    if (Result failed = files_.Status(target_, old)) return failed;
    RemoveStaleTemporaries(files_, target_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path name = TemporaryNameFor(target_);
        Result created = files_.CreateNew(name, kNewFileMode, file);
        if (created.Code() == EEXIST) continue;
        if (created) return AsTarget(std::move(created), name, target_);
        temporary_ = std::move(name);
        if (old.exists && old.regular) {
            if (Result failed = file->SetMode(old.mode)) {
                return AsTarget(std::move(failed), temporary_, target_);
            }
        }
        return {};
    }
    return SystemFailure(EEXIST, target_);
}

Result Replacement::Commit(bool moveOldAside, bool flushDirectory) {
    if (temporary_.empty()) return SystemFailure(EBADF, target_);
    if (Result failed = moveOldAside ? SwapIntoPlace() : files_.Rename(temporary_, target_)) {
        return failed;
    }
    temporary_.clear();
    // The new file is in place either way; a directory that cannot be flushed only makes the
    // rename less certain to survive a crash, and there is nothing left to undo.
    if (flushDirectory) static_cast<void>(files_.SyncDirectory(DirectoryOf(target_)));
    return {};
}

Result Replacement::SwapIntoPlace() {
    FileStatus old;
    if (Result failed = files_.Status(target_, old)) return failed;
    if (!old.exists || !old.regular) return files_.Rename(temporary_, target_);
    // Swapped in one step, the name never goes missing; the temporary name then holds the old
    // file.
    Result swapped = files_.Exchange(temporary_, target_);
    if (!swapped) {
        static_cast<void>(files_.Remove(temporary_));
        return {};
    }
    const int code = swapped.Code();
    if (code != EINVAL && code != ENOSYS && code != ENOTSUP) return swapped;
    // A file system that cannot swap: the old file steps aside for the rename.
    const std::filesystem::path aside = TemporaryNameFor(target_);
    if (Result failed = files_.Rename(target_, aside)) {
        return AsTarget(std::move(failed), aside, target_);
    }
    if (Result failed = files_.Rename(temporary_, target_)) {
        static_cast<void>(files_.Rename(aside, target_));
        return failed;
    }
    static_cast<void>(files_.Remove(aside));
    return {};
}

Result ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                   const std::function<Result(File&)>& write, const ReplaceOptions& options) {
    Replacement replacement(files, name);
    std::unique_ptr<File> file;
    if (Result failed = replacement.Create(file)) return failed;
    const std::filesystem::path& temporary = replacement.TemporaryName();
    if (Result failed = write(*file)) return AsTarget(std::move(failed), temporary, name);
    if (options.flushToDisk) {
        if (Result failed = file->Sync()) return AsTarget(std::move(failed), temporary, name);
    }
    if (Result failed = file->Close()) return AsTarget(std::move(failed), temporary, name);
    if (!options.timeStampFrom.empty()) {
        if (Result failed = files.CopyTimeStamp(options.timeStampFrom, temporary)) {
            return AsTarget(std::move(failed), temporary, name);
        }
    }
    // A file not waited for gains nothing from a flushed directory, which would wait for its
    // data all the same.
    return replacement.Commit(options.moveOldAside, options.flushToDisk);
}

}  // namespace pko
