#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "io/result.h"

namespace pko {

// The name that stands for standard input or output where a command reads or writes a stream.
inline constexpr char kStandardStreamName[] = "-";

// One open file of the file layer. Every operation returns its Result: a failure is the
// system's (errno, or kNotRegularFile of file_error.h) on the name the file was opened under.
class File {
  public:
    virtual ~File() = default;  // closes the file if Close was not called, unseen

    // The name the file was opened under, which its failures name.
    virtual const std::filesystem::path& Name() const = 0;

    // Moves the position to `offset` bytes from the start (past the end is allowed).
    virtual Result Seek(std::uint64_t offset) = 0;
    // Reads up to into.size() bytes at the position and advances it; `got` is the number
    // read, smaller than asked only at the end of the file or on an error.
    virtual Result Read(std::span<char> into, std::size_t& got) = 0;
    // Writes all of `from` at the position and advances it; on an error some of it may
    // have been written.
    virtual Result Write(std::span<const char> from) = 0;
    virtual Result Size(std::uint64_t& size) = 0;
    // Cuts or extends the file to `size` bytes; the position is not moved.
    virtual Result Truncate(std::uint64_t size) = 0;
    // Flushes the file's data to the disk.
    virtual Result Sync() = 0;
    // Asks the system to start writing what the file holds out to the disk now, without
    // waiting, so that the disk works while more is written and a Sync at the end finds most
    // of it done. Only a hint: Sync reports any failure.
    virtual void StartWriteOut() {}
    // Sets the permission bits.
    virtual Result SetMode(unsigned mode) = 0;
    // Closes the file now; a file system that reports a lost write late reports it here.
    // Any later operation fails with EBADF.
    virtual Result Close() = 0;
};

enum class FileAccess : std::uint8_t {
    kRead,       // an existing regular file, read only
    kReadWrite,  // an existing regular file, read and write
    kWriteInto,  // an existing file of any kind (a device, a FIFO), written as it is: never
                 // created, emptied or replaced
};

// What stands at a name, links followed.
struct FileStatus {
    bool exists = false;
    bool regular = false;
    unsigned mode = 0;  // permission bits
};

// Opens files and works on names. Every operation returns its Result, a failure naming the
// name it was given (the one replaced, for Rename; `b`, for Exchange).
// Readers take regular files only: they are opened without waiting (a FIFO would block an
// open for reading until someone writes) and checked before anything is read, so a FIFO, a
// device or a directory is refused at once (kNotRegularFile, EISDIR).
class FileLayer {
  public:
    virtual ~FileLayer() = default;

    // On success `file` owns the open file; on failure it is left empty.
    virtual Result Open(const std::filesystem::path& name, FileAccess access,
                        std::unique_ptr<File>& file) = 0;
    // Creates `name` as a new regular file, read and write, with permission bits `mode` less
    // the umask. Fails with EEXIST if anything stands at the name, a symbolic link included:
    // no link is followed.
    virtual Result CreateNew(const std::filesystem::path& name, unsigned mode,
                             std::unique_ptr<File>& file) = 0;
    // A missing name is no failure: `status.exists` is false.
    virtual Result Status(const std::filesystem::path& name, FileStatus& status) = 0;
    // Replaces `to`, if it exists, in one step.
    virtual Result Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Swaps what stands at `a` and at `b`, both existing, in one step. EINVAL where the file
    // system cannot.
    virtual Result Exchange(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
    virtual Result Remove(const std::filesystem::path& name) = 0;
    // Gives `to` the modification time stamp of `from`.
    virtual Result CopyTimeStamp(const std::filesystem::path& from,
                                 const std::filesystem::path& to) = 0;
    // Flushes the directory's entries (a rename in it) to the disk.
    virtual Result SyncDirectory(const std::filesystem::path& directory) = 0;
    // The process's standard input or output as a file of its own, named kStandardStreamName:
    // closing it leaves the stream itself open.
    virtual Result OpenStandardInput(std::unique_ptr<File>& file) = 0;
    virtual Result OpenStandardOutput(std::unique_ptr<File>& file) = 0;
};

// The operating system's files, through POSIX calls. One instance serves the whole program.
FileLayer& PosixFiles();

}  // namespace pko
