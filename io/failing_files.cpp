/*
 * Puts a wrapper around each real file the layer opens, which passes calls through and injects the
 * failures set in the layer. The wrappers share the layer's budget, error settings and counters by
 * reference, so a setting changed later also affects files already open, and the layer must
 * outlive them.
 */
#include "io/failing_files.h"

#include <algorithm>

namespace pko {

class FailingFile final : public File {
  public:
    FailingFile(std::unique_ptr<File> file, FailingFiles& layer)
        : file_(std::move(file)), layer_(layer) {}

    const std::filesystem::path& Name() const override { return file_->Name(); }
    Result Seek(std::uint64_t offset) override { return file_->Seek(offset); }
    Result Read(std::span<char> into, std::size_t& got) override { return file_->Read(into, got); }
    Result Write(std::span<const char> from) override {
        // With 10 bytes of budget left, a write of 16 passes 10 on, leaves 0 and fails; a write of
        // exactly 10 succeeds, and failed_ stays unset.
        const std::uint64_t allowed = std::min<std::uint64_t>(from.size(), layer_.budget_);
        layer_.budget_ -= allowed;
        if (Result failed = file_->Write(from.first(allowed))) return failed;
        if (allowed < from.size()) {
            layer_.failed_ = true;
            return SystemFailure(layer_.writeError_, Name());
        }
        return {};
    }
    Result Size(std::uint64_t& size) override { return file_->Size(size); }
    Result Truncate(std::uint64_t size) override { return file_->Truncate(size); }
    Result Sync() override {
        // Counted before the failure is decided, so a refused flush counts too.
        ++layer_.syncs_;
        if (layer_.syncError_) return SystemFailure(layer_.syncError_, Name());
        return file_->Sync();
    }
    void StartWriteOut() override { file_->StartWriteOut(); }
    Result SetMode(unsigned mode) override { return file_->SetMode(mode); }
    Result Close() override {
        // The real file is closed even when a failure is to be reported, so no descriptor stays
        // open.
        Result closed = file_->Close();
        if (layer_.closeError_) return SystemFailure(layer_.closeError_, Name());
        return closed;
    }

  private:
    std::unique_ptr<File> file_;
    FailingFiles& layer_;
};

Result FailingFiles::Wrap(Result opened, std::unique_ptr<File>& file) {
    if (opened) return opened;
    file = std::make_unique<FailingFile>(std::move(file), *this);
    return {};
}

Result FailingFiles::Open(const std::filesystem::path& name, FileAccess access,
                          std::unique_ptr<File>& file) {
    return Wrap(PosixFiles().Open(name, access, file), file);
}

Result FailingFiles::CreateNew(const std::filesystem::path& name, unsigned mode,
                               std::unique_ptr<File>& file) {
    if (createError_) return SystemFailure(createError_, name);
    return Wrap(PosixFiles().CreateNew(name, mode, file), file);
}

Result FailingFiles::FailedRename(const std::filesystem::path& to) {
    // After FailOneRenameAfter(2, EIO) on a new layer, counts 0 and 1 pass, 2 fails and 3 passes
    // again. The count runs from the layer's construction, and exchanges that reach here advance
    // it too.
    if (renames_++ == failingRename_ || (failingRename_ < 0 && renameError_)) {
        return SystemFailure(renameError_, to);
    }
    return {};
}

}  // namespace pko
