#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "io/file_error.h"
#include "io/file_layer.h"

namespace pko {
namespace {

int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class PosixFile final : public File {
  public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    int Seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(LLONG_MAX)) return EINVAL;
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
    }

    int Read(std::span<char> into, std::size_t& got) override {
        got = 0;
        while (got < into.size()) {
            const ssize_t n = ::read(fd_, into.data() + got, into.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int Write(std::span<const char> from) override {
        std::size_t put = 0;
        while (put < from.size()) {
            const ssize_t n = ::write(fd_, from.data() + put, from.size() - put);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            put += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int Size(std::uint64_t& size) override {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) return errno;
        size = static_cast<std::uint64_t>(status.st_size);
        return 0;
    }

    int Truncate(std::uint64_t size) override {
        if (size > static_cast<std::uint64_t>(LLONG_MAX)) return EINVAL;
        return ::ftruncate(fd_, static_cast<off_t>(size)) != 0 ? errno : 0;
    }

    // The data and the size that reaches it; the time stamps may wait for the file system's
    // next journal flush. A device or a FIFO written into cannot be flushed; its data has gone
    // where it goes.
    int Sync() override {
        if (::fdatasync(fd_) == 0) return 0;
        return errno == EINVAL || errno == EROFS ? 0 : errno;
    }

    // Length 0: up to the end of the file.
    void StartWriteOut() override {
        static_cast<void>(::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE));
    }

    int SetMode(unsigned mode) override {
        return ::fchmod(fd_, static_cast<mode_t>(mode)) != 0 ? errno : 0;
    }

    int Close() override {
        if (fd_ < 0) return EBADF;
        const int result = ::close(fd_);
        fd_ = -1;
        // Linux has closed the descriptor even when close reports EINTR.
        return result == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

// Refuses what a reader must not take: anything but a regular file.
int CheckRegular(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) return kNotRegularFile;
    return 0;
}

class PosixFileLayer final : public FileLayer {
  public:
    int Open(const std::filesystem::path& name, FileAccess access,
             std::unique_ptr<File>& file) override {
        file.reset();
        if (access == FileAccess::kWriteInto) {
            const int fd = OpenRetrying(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) return errno;
            file = std::make_unique<PosixFile>(fd);
            return 0;
        }
        const int mode = access == FileAccess::kRead ? O_RDONLY : O_RDWR;
        const int fd = OpenRetrying(name.c_str(), mode | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno;
        if (const int error = CheckRegular(fd)) {
            ::close(fd);
            return error;
        }
        // A regular file never blocks; the flag goes so that nothing downstream sees it.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int CreateNew(const std::filesystem::path& name, unsigned mode,
                  std::unique_ptr<File>& file) override {
        file.reset();
        const int fd = OpenRetrying(name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                    static_cast<mode_t>(mode));
        if (fd < 0) return errno;
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int Status(const std::filesystem::path& name, FileStatus& status) override {
        status = {};
        struct stat found {};
        if (::stat(name.c_str(), &found) != 0) return errno == ENOENT ? 0 : errno;
        status.exists = true;
        status.regular = S_ISREG(found.st_mode);
        status.mode = found.st_mode & 07777u;
        return 0;
    }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
    }

    int Exchange(const std::filesystem::path& a, const std::filesystem::path& b) override {
        return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0 ? errno
                                                                                           : 0;
    }

    int Remove(const std::filesystem::path& name) override {
        return ::unlink(name.c_str()) != 0 ? errno : 0;
    }

    int CopyTimeStamp(const std::filesystem::path& from, const std::filesystem::path& to) override {
        struct stat status {};
        if (::stat(from.c_str(), &status) != 0) return errno;
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        return ::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0 ? errno : 0;
    }

    int SyncDirectory(const std::filesystem::path& directory) override {
        const int fd = OpenRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        const int error = ::fsync(fd) != 0 ? errno : 0;
        ::close(fd);
        return error == EINVAL ? 0 : error;
    }

    int OpenStandardInput(std::unique_ptr<File>& file) override {
        return OpenDuplicate(STDIN_FILENO, file);
    }
    int OpenStandardOutput(std::unique_ptr<File>& file) override {
        return OpenDuplicate(STDOUT_FILENO, file);
    }

  private:
    static int OpenDuplicate(int stream, std::unique_ptr<File>& file) {
        file.reset();
        const int fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return errno;
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }
};

}  // namespace

FileLayer& PosixFiles() {
    static PosixFileLayer files;
    return files;
}

}  // namespace pko
