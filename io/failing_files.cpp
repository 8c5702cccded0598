#include "io/failing_files.h"

#include <algorithm>

namespace pko {

class FailingFile final : public File {
  public:
    FailingFile(std::unique_ptr<File> file, FailingFiles& layer)
        : file_(std::move(file)), layer_(layer) {}

    int Seek(std::uint64_t offset) override { return file_->Seek(offset); }
    int Read(std::span<char> into, std::size_t& got) override { return file_->Read(into, got); }
    int Write(std::span<const char> from) override {
        const std::uint64_t allowed = std::min<std::uint64_t>(from.size(), layer_.budget_);
        layer_.budget_ -= allowed;
        if (const int error = file_->Write(from.first(allowed))) return error;
        if (allowed < from.size()) {
            layer_.failed_ = true;
            return layer_.writeError_;
        }
        return 0;
    }
    int Size(std::uint64_t& size) override { return file_->Size(size); }
    int Truncate(std::uint64_t size) override { return file_->Truncate(size); }
    int Sync() override {
        ++layer_.syncs_;
        return layer_.syncError_ ? layer_.syncError_ : file_->Sync();
    }
    void StartWriteOut() override { file_->StartWriteOut(); }
    int SetMode(unsigned mode) override { return file_->SetMode(mode); }
    int Close() override {
        const int error = file_->Close();
        return layer_.closeError_ ? layer_.closeError_ : error;
    }

  private:
    std::unique_ptr<File> file_;
    FailingFiles& layer_;
};

int FailingFiles::Wrap(int error, std::unique_ptr<File>& file) {
    if (error) return error;
    file = std::make_unique<FailingFile>(std::move(file), *this);
    return 0;
}

int FailingFiles::Open(const std::filesystem::path& name, FileAccess access,
                       std::unique_ptr<File>& file) {
    return Wrap(PosixFiles().Open(name, access, file), file);
}

int FailingFiles::CreateNew(const std::filesystem::path& name, unsigned mode,
                            std::unique_ptr<File>& file) {
    if (createError_) return createError_;
    return Wrap(PosixFiles().CreateNew(name, mode, file), file);
}

}  // namespace pko
