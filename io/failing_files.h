#pragma once

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>

#include "io/file_layer.h"

namespace pko {

// For tests: the real files, with the failures of a failing machine where a test asks for
// them. Writing stops with `writeError` once `budget` bytes have been written through all
// files opened by this layer together (the write that crosses the budget writes its first
// bytes up to it, as a full disk would); flushing, closing, creating and renaming fail with
// the errno set for them (0: they work).
class FailingFiles final : public FileLayer {
  public:
    explicit FailingFiles(std::uint64_t budget = UINT64_MAX, int writeError = EIO)
        : budget_(budget), writeError_(writeError) {}

    Result Open(const std::filesystem::path& name, FileAccess access,
                std::unique_ptr<File>& file) override;
    Result CreateNew(const std::filesystem::path& name, unsigned mode,
                     std::unique_ptr<File>& file) override;
    Result Status(const std::filesystem::path& name, FileStatus& status) override {
        return PosixFiles().Status(name, status);
    }
    Result Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (Result failed = FailedRename(to)) return failed;
        return PosixFiles().Rename(from, to);
    }
    Result Exchange(const std::filesystem::path& a, const std::filesystem::path& b) override {
        if (cannotExchange_) return SystemFailure(EINVAL, b);
        // Fails where a rename would.
        if (Result failed = FailedRename(b)) return failed;
        return PosixFiles().Exchange(a, b);
    }
    Result Remove(const std::filesystem::path& name) override { return PosixFiles().Remove(name); }
    Result CopyTimeStamp(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
        return PosixFiles().CopyTimeStamp(from, to);
    }
    Result SyncDirectory(const std::filesystem::path& directory) override {
        return PosixFiles().SyncDirectory(directory);
    }

    Result OpenStandardInput(std::unique_ptr<File>& file) override {
        return PosixFiles().OpenStandardInput(file);
    }
    Result OpenStandardOutput(std::unique_ptr<File>& file) override {
        return Wrap(PosixFiles().OpenStandardOutput(file), file);
    }

    void SetBudget(std::uint64_t budget) { budget_ = budget; }
    void FailSync(int error) { syncError_ = error; }
    void FailClose(int error) { closeError_ = error; }
    void FailCreate(int error) { createError_ = error; }
    void FailRename(int error) { renameError_ = error; }
    // As a file system that cannot swap two names.
    void CannotExchange() { cannotExchange_ = true; }
    // Only the rename after the first `successes` fails, with `error`.
    void FailOneRenameAfter(int successes, int error) {
        failingRename_ = successes;
        renameError_ = error;
    }

    // Writes went past the budget at least once.
    bool Failed() const { return failed_; }
    // How many times a file was flushed to the disk.
    int Syncs() const { return syncs_; }

  private:
    friend class FailingFile;
    // Puts a real file just opened (when `opened` succeeded) behind the failures.
    Result Wrap(Result opened, std::unique_ptr<File>& file);
    // The failure of this rename, when it is to fail (counted either way).
    Result FailedRename(const std::filesystem::path& to);
    std::uint64_t budget_;
    int writeError_;
    int syncError_ = 0;
    int closeError_ = 0;
    int createError_ = 0;
    int renameError_ = 0;
    bool cannotExchange_ = false;
    int failingRename_ = -1;  // the one rename that fails, counted from 0; -1: every one
    int renames_ = 0;
    bool failed_ = false;
    int syncs_ = 0;
};

}  // namespace pko
