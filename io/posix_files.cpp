/*
 * Does the work of the File and FileLayer interfaces with Linux system calls on plain descriptors.
 * The layer opens or duplicates a descriptor and passes it to a PosixFile, which owns it from then
 * on and closes it at most once. Errors travel as errno values: Failed and Checked turn the errno
 * of the call just made into a Result that carries the file name, so no other call may come
 * between. PosixFiles hands out the shared layer, which keeps no state.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "io/file_error.h"
#include "io/file_layer.h"

namespace pko {
namespace {

// A signal that interrupts a waiting open, on a FIFO for instance, gives EINTR, and the open is
// tried again. `mode` matters only with O_CREAT.
int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The failure of the call just made on `name`, by its errno.
Result Failed(const std::filesystem::path& name) {
    const int error = errno;  // read before anything else can change it
    return SystemFailure(error, name);
}

// The outcome of a call that returns 0 on success and -1 with errno on failure.
Result Checked(int returned, const std::filesystem::path& name) {
    return returned == 0 ? Result{} : Failed(name);
}

class PosixFile final : public File {
  public:
    PosixFile(int fd, std::filesystem::path name) : fd_(fd), name_(std::move(name)) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override {
        // -1 marks a file already closed. The result of this close is lost, so a writer learns of
        // a late write error only from Close.
        if (fd_ >= 0) ::close(fd_);
    }

    const std::filesystem::path& Name() const override { return name_; }

    Result Seek(std::uint64_t offset) override {
        // off_t is signed: 2^63 would turn negative in the cast below.
        if (offset > static_cast<std::uint64_t>(LLONG_MAX)) return SystemFailure(EINVAL, name_);
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? Failed(name_) : Result{};
    }

    Result Read(std::span<char> into, std::size_t& got) override {
        got = 0;
        // One read may bring less than was asked, as pipes do, so it goes on until `into` is full
        // or the data ends: 4096 bytes, then 100, then 0 give a `got` of 4196. After a success, a
        // `got` below the span's size thus means the end, which ReadToEnd relies on.
        while (got < into.size()) {
            const ssize_t n = ::read(fd_, into.data() + got, into.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Failed(name_);
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return {};
    }

    Result Write(std::span<const char> from) override {
        std::size_t put = 0;
        while (put < from.size()) {
            const ssize_t n = ::write(fd_, from.data() + put, from.size() - put);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Failed(name_);
            put += static_cast<std::size_t>(n);
        }
        return {};
    }

    Result Size(std::uint64_t& size) override {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) return Failed(name_);
        size = static_cast<std::uint64_t>(status.st_size);
        return {};
    }

    Result Truncate(std::uint64_t size) override {
        if (size > static_cast<std::uint64_t>(LLONG_MAX)) return SystemFailure(EINVAL, name_);
        return Checked(::ftruncate(fd_, static_cast<off_t>(size)), name_);
    }

    // The data and the size that reaches it; the time stamps may wait for the file system's
    // next journal flush. A device or a FIFO written into cannot be flushed; its data has gone
    // where it goes.
    Result Sync() override {
        if (::fdatasync(fd_) == 0 || errno == EINVAL || errno == EROFS) return {};
        return Failed(name_);
    }

    // Length 0: up to the end of the file.
    void StartWriteOut() override {
        // Only starts the writing and does not wait for it to end, so it cannot stand in for Sync;
        // a failure is dropped.
        static_cast<void>(::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE));
    }

    Result SetMode(unsigned mode) override {
        return Checked(::fchmod(fd_, static_cast<mode_t>(mode)), name_);
    }

    Result Close() override {
        if (fd_ < 0) return SystemFailure(EBADF, name_);
        const int result = ::close(fd_);
        // Cleared whatever close returned, so that the destructor does not close the number again
        // when another file may already have it.
        fd_ = -1;
        // Linux has closed the descriptor even when close reports EINTR.
        if (result == 0 || errno == EINTR) return {};
        return Failed(name_);
    }

  private:
    int fd_;
    std::filesystem::path name_;
};

// Refuses what a reader must not take: anything but a regular file. 0 or the errno.
int CheckRegular(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) return kNotRegularFile;
    return 0;
}

class PosixFileLayer final : public FileLayer {
  public:
    Result Open(const std::filesystem::path& name, FileAccess access,
                std::unique_ptr<File>& file) override {
        // Emptied first, so that a failed call leaves the caller no file.
        file.reset();
        if (access == FileAccess::kWriteInto) {
            // No O_CREAT and no O_TRUNC: the name must exist and nothing is cut off. Without
            // O_NONBLOCK, opening a FIFO waits for its reader.
            const int fd = OpenRetrying(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) return Failed(name);
            file = std::make_unique<PosixFile>(fd, name);
            return {};
        }
        const int mode = access == FileAccess::kRead ? O_RDONLY : O_RDWR;
        // Without O_NONBLOCK, opening a FIFO to read would wait for a writer before CheckRegular
        // could refuse it. The check is made on the descriptor, so it concerns the very file that
        // will be used.
        const int fd = OpenRetrying(name.c_str(), mode | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return Failed(name);
        if (const int error = CheckRegular(fd)) {
            ::close(fd);
            return SystemFailure(error, name);
        }
        // A regular file never blocks; the flag goes so that nothing downstream sees it.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = std::make_unique<PosixFile>(fd, name);
        return {};
    }

    Result CreateNew(const std::filesystem::path& name, unsigned mode,
                     std::unique_ptr<File>& file) override {
        file.reset();
        // O_EXCL makes a taken name fail with EEXIST, on which Replacement::Create tries the next
        // one.
        const int fd = OpenRetrying(name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                    static_cast<mode_t>(mode));
        if (fd < 0) return Failed(name);
        file = std::make_unique<PosixFile>(fd, name);
        return {};
    }

    Result Status(const std::filesystem::path& name, FileStatus& status) override {
        status = {};
        struct stat found {};
        // A missing file is a success with `exists` false. stat follows links, so a link to a
        // regular file counts as regular.
        if (::stat(name.c_str(), &found) != 0) return errno == ENOENT ? Result{} : Failed(name);
        status.exists = true;
        status.regular = S_ISREG(found.st_mode);
        // Drops the type bits: 0100644 becomes 0644.
        status.mode = found.st_mode & 07777u;
        return {};
    }

    Result Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return Checked(::rename(from.c_str(), to.c_str()), to);
    }

    Result Exchange(const std::filesystem::path& a, const std::filesystem::path& b) override {
        return Checked(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE), b);
    }

    Result Remove(const std::filesystem::path& name) override {
        return Checked(::unlink(name.c_str()), name);
    }

    Result CopyTimeStamp(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
        struct stat status {};
        if (::stat(from.c_str(), &status) != 0) return Failed(from);
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        return Checked(::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW), to);
    }

    Result SyncDirectory(const std::filesystem::path& directory) override {
        const int fd = OpenRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Failed(directory);
        // Kept before close can change errno. EINVAL, from a file system that cannot flush
        // directories, counts as success below.
        const int error = ::fsync(fd) != 0 ? errno : 0;
        ::close(fd);
        return error == 0 || error == EINVAL ? Result{} : SystemFailure(error, directory);
    }

    Result OpenStandardInput(std::unique_ptr<File>& file) override {
        return OpenDuplicate(STDIN_FILENO, file);
    }
    Result OpenStandardOutput(std::unique_ptr<File>& file) override {
        return OpenDuplicate(STDOUT_FILENO, file);
    }

  private:
    static Result OpenDuplicate(int stream, std::unique_ptr<File>& file) {
        file.reset();
        // A duplicate, so that closing the File leaves the process's own stream open.
        const int fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return Failed(kStandardStreamName);
        file = std::make_unique<PosixFile>(fd, kStandardStreamName);
        return {};
    }
};

}  // namespace

FileLayer& PosixFiles() {
    static PosixFileLayer files;
    return files;
}

}  // namespace pko
