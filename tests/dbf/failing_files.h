#pragma once

#include <cstdint>
#include <memory>

#include "dbf/table_file.h"

namespace pko::test {

// The real files, except that writing stops with EIO once `budget` bytes have been written
// through all files opened by this layer together; the write that crosses the budget
// writes its first bytes up to it, as a full disk would.
class FailingFiles final : public FileLayer {
  public:
    explicit FailingFiles(std::uint64_t budget) : budget_(budget) {}

    int Open(const std::filesystem::path& name, FileAccess access,
             std::unique_ptr<TableFile>& file) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return PosixFiles().Rename(from, to);
    }
    int Remove(const std::filesystem::path& name) override { return PosixFiles().Remove(name); }
    int CopyTimeStamp(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return PosixFiles().CopyTimeStamp(from, to);
    }

    void SetBudget(std::uint64_t budget) { budget_ = budget; }
    // Writes went past the budget at least once.
    bool Failed() const { return failed_; }
    // How many times a file was flushed to the disk.
    int Syncs() const { return syncs_; }

  private:
    friend class FailingFile;
    std::uint64_t budget_;
    bool failed_ = false;
    int syncs_ = 0;
};

}  // namespace pko::test
