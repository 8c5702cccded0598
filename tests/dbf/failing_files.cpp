/*
 * Wraps each real file so that writes draw on one byte budget held by the layer, while the other
 * calls pass straight through.
 */
#include "tests/dbf/failing_files.h"

#include <algorithm>
#include <cerrno>

namespace pko::test {

// Holds a reference to the layer that opened it, so the layer must outlive the file.
class FailingFile final : public TableFile {
  public:
    FailingFile(std::unique_ptr<TableFile> file, FailingFiles& layer)
        : file_(std::move(file)), layer_(layer) {}

    int Seek(std::uint64_t offset) override { return file_->Seek(offset); }
    int Read(std::span<char> into, std::size_t& got) override { return file_->Read(into, got); }
    int Write(std::span<const char> from) override {
        // With 5 bytes left, a write of 12 puts 5 in the file and returns EIO. A write that uses
        // up the budget exactly still succeeds.
        const std::uint64_t allowed = std::min<std::uint64_t>(from.size(), layer_.budget_);
        layer_.budget_ -= allowed;
        if (const int error = file_->Write(from.first(allowed))) return error;
        if (allowed < from.size()) {
            layer_.failed_ = true;
            return EIO;
        }
        return 0;
    }
    int Size(std::uint64_t& size) override { return file_->Size(size); }
    int Truncate(std::uint64_t size) override { return file_->Truncate(size); }
    int Sync() override {
        // Counted before the real call, so a flush that fails counts too.
        ++layer_.syncs_;
        return file_->Sync();
    }

  private:
    std::unique_ptr<TableFile> file_;
    FailingFiles& layer_;
};

int FailingFiles::Open(const std::filesystem::path& name, FileAccess access,
                       std::unique_ptr<TableFile>& file) {
    std::unique_ptr<TableFile> real;
    // On an error `file` is left as the caller passed it.
    if (const int error = PosixFiles().Open(name, access, real)) return error;
    file = std::make_unique<FailingFile>(std::move(real), *this);
    return 0;
}

}  // namespace pko::test
