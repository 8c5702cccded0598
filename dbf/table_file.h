#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace pko {

// One open file under the table engine. Every operation returns 0 or the errno of the
// failure; the engine never sees the operating system directly, so a test can hand in a
// file that fails where it likes.
class TableFile {
  public:
    virtual ~TableFile() = default;

    // Moves the position to `offset` bytes from the start (past the end is allowed).
    virtual int Seek(std::uint64_t offset) = 0;
    // Reads up to into.size() bytes at the position and advances it; `got` is the number
    // read, smaller than asked only at the end of the file or on an error.
    virtual int Read(std::span<char> into, std::size_t& got) = 0;
    // Writes all of `from` at the position and advances it; on an error some of it may
    // have been written.
    virtual int Write(std::span<const char> from) = 0;
    virtual int Size(std::uint64_t& size) = 0;
    // Cuts or extends the file to `size` bytes; the position is not moved.
    virtual int Truncate(std::uint64_t size) = 0;
    // Flushes the file's data to the disk.
    virtual int Sync() = 0;
};

enum class FileAccess : std::uint8_t {
    kRead,       // an existing file, read only
    kReadWrite,  // an existing file, read and write
    kCreate,     // created, or emptied if it exists; read and write
};

// Opens files and works on names. Every operation returns 0 or the errno of the failure.
class FileLayer {
  public:
    virtual ~FileLayer() = default;

    // On success `file` owns the open file; on failure it is left empty.
    virtual int Open(const std::filesystem::path& name, FileAccess access,
                     std::unique_ptr<TableFile>& file) = 0;
    // Replaces `to`, if it exists, in one step.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Remove(const std::filesystem::path& name) = 0;
    // Gives `to` the modification time stamp of `from`.
    virtual int CopyTimeStamp(const std::filesystem::path& from,
                              const std::filesystem::path& to) = 0;
};

// The operating system's files, through POSIX calls. One instance serves the whole program.
FileLayer& PosixFiles();

}  // namespace pko
