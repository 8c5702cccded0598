/*
 * Chooses by name and kind of file how bytes come in and go out. An output that a rename cannot
 * replace goes through WriteInto, where bytes written before a failure stay written; any other
 * goes through ReplaceFile. ReadToEnd gathers an opened input block by block.
 */
#include "io/streams.h"

#include <span>

#include "io/file_error.h"

namespace pko {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

Result WriteInto(std::unique_ptr<File> file, const std::function<Result(File&)>& write,
                 const ReplaceOptions& options) {
    if (Result failed = write(*file)) return failed;
    if (options.flushToDisk) {
        if (Result failed = file->Sync()) return failed;
    }
    return file->Close();
}

}  // namespace

Result OpenInput(FileLayer& files, const std::filesystem::path& name, std::unique_ptr<File>& file) {
    if (name == kStandardStreamName) return files.OpenStandardInput(file);
    return files.Open(name, FileAccess::kRead, file);
}

Result ReadToEnd(File& file, std::string& bytes, std::uint64_t limit) {
    bytes.clear();
    std::uint64_t size = 0;
    // A regular file's size is a good guess; a pipe's is 0.
    if (file.Size(size).Ok()) {
        if (size > limit) return SystemFailure(kFileTooLarge, file.Name());
        // Only saves regrowing; from 4 GiB on, the string grows as the data comes.
        if (size < (std::uint64_t{1} << 32)) bytes.reserve(size + 1);
    }
    for (;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + kReadBlock);
        std::size_t got = 0;
        Result read = file.Read(std::span(bytes).subspan(start), got);
        bytes.resize(start + got);
        // With a limit of 100000 the first block of 65536 passes and a full second one, 131072 in
        // all, is refused; exactly `limit` bytes still pass.
        if (!read && bytes.size() > limit) {
            bytes.clear();
            return SystemFailure(kFileTooLarge, file.Name());
        }
        if (read) return read;
        // Read fills the block unless the data ends; a file of exactly 65536 bytes takes a second
        // read that gets 0.
        if (got < kReadBlock) return {};
    }
}

Result WriteOutput(FileLayer& files, const std::filesystem::path& name,
                   const std::function<Result(File&)>& write, const ReplaceOptions& options) {
    std::unique_ptr<File> file;
    if (name == kStandardStreamName) {
        if (Result failed = files.OpenStandardOutput(file)) return failed;
        return WriteInto(std::move(file), write, options);
    }
    FileStatus status;
    if (Result failed = files.Status(name, status)) return failed;
    if (status.exists && !status.regular) {
        if (Result failed = files.Open(name, FileAccess::kWriteInto, file)) return failed;
        return WriteInto(std::move(file), write, options);
    }
    return ReplaceFile(files, name, write, options);
}

}  // namespace pko
