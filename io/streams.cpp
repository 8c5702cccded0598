#include "io/streams.h"

#include <span>

#include "io/file_error.h"

namespace pko {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

int WriteInto(std::unique_ptr<File> file, const std::function<int(File&)>& write,
              const ReplaceOptions& options) {
    if (const int error = write(*file)) return error;
    if (options.flushToDisk) {
        if (const int error = file->Sync()) return error;
    }
    return file->Close();
}

}  // namespace

int OpenInput(FileLayer& files, const std::filesystem::path& name, std::unique_ptr<File>& file) {
    if (name == kStandardStreamName) return files.OpenStandardInput(file);
    return files.Open(name, FileAccess::kRead, file);
}

int ReadToEnd(File& file, std::string& bytes, std::uint64_t limit) {
    bytes.clear();
    std::uint64_t size = 0;
    // A regular file's size is a good guess; a pipe's is 0.
    if (file.Size(size) == 0) {
        if (size > limit) return kFileTooLarge;
        if (size < (std::uint64_t{1} << 32)) bytes.reserve(size + 1);
    }
    for (;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + kReadBlock);
        std::size_t got = 0;
        const int error = file.Read(std::span(bytes).subspan(start), got);
        bytes.resize(start + got);
        if (!error && bytes.size() > limit) {
            bytes.clear();
            return kFileTooLarge;
        }
        if (error) return error;
        if (got < kReadBlock) return 0;
    }
}

int WriteOutput(FileLayer& files, const std::filesystem::path& name,
                const std::function<int(File&)>& write, const ReplaceOptions& options) {
    std::unique_ptr<File> file;
    if (name == kStandardStreamName) {
        if (const int error = files.OpenStandardOutput(file)) return error;
        return WriteInto(std::move(file), write, options);
    }
    FileStatus status;
    if (const int error = files.Status(name, status)) return error;
    if (status.exists && !status.regular) {
        if (const int error = files.Open(name, FileAccess::kWriteInto, file)) return error;
        return WriteInto(std::move(file), write, options);
    }
    return ReplaceFile(files, name, write, options);
}

}  // namespace pko
