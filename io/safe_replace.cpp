#include "io/safe_replace.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace pko {
namespace {

constexpr unsigned kNewFileMode = 0666;  // less the umask, as any new file
constexpr int kNameAttempts = 100;

std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return DirectoryOf(target) /
           ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
            std::to_string(counter++) + ".tmp");
}

}  // namespace

std::filesystem::path DirectoryOf(const std::filesystem::path& name) {
    return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

Replacement::Replacement(FileLayer& files, std::filesystem::path target)
    : files_(files), target_(std::move(target)) {}

Replacement::~Replacement() {
    if (!temporary_.empty()) files_.Remove(temporary_);
}

int Replacement::Create(std::unique_ptr<File>& file) {
    FileStatus old;
    if (const int error = files_.Status(target_, old)) return error;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path name = TemporaryNameFor(target_);
        const int error = files_.CreateNew(name, kNewFileMode, file);
        if (error == EEXIST) continue;
        if (error) return error;
        temporary_ = std::move(name);
        if (old.exists && old.regular) {
            if (const int failed = file->SetMode(old.mode)) return failed;
        }
        return 0;
    }
    return EEXIST;
}

int Replacement::Commit(bool flushDirectory) {
    if (temporary_.empty()) return EBADF;
    if (const int error = files_.Rename(temporary_, target_)) return error;
    temporary_.clear();
    // The new file is in place either way; a directory that cannot be flushed only makes the
    // rename less certain to survive a crash, and there is nothing left to undo.
    if (flushDirectory) static_cast<void>(files_.SyncDirectory(DirectoryOf(target_)));
    return 0;
}

int ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                const std::function<int(File&)>& write, const ReplaceOptions& options) {
    Replacement replacement(files, name);
    std::unique_ptr<File> file;
    if (const int error = replacement.Create(file)) return error;
    if (const int error = write(*file)) return error;
    if (options.flushToDisk) {
        if (const int error = file->Sync()) return error;
    }
    if (const int error = file->Close()) return error;
    if (!options.timeStampFrom.empty()) {
        if (const int error =
                files.CopyTimeStamp(options.timeStampFrom, replacement.TemporaryName())) {
            return error;
        }
    }
    // Flushing the directory would wait for the unflushed data as well (the file system
    // writes a renamed file's data before the rename), so it goes with the data's flush.
    return replacement.Commit(options.flushToDisk);
}

}  // namespace pko
