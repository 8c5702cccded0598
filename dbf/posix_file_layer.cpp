/*
 * Carries out the file layer's operations with POSIX calls. The layer opens a descriptor, checks
 * that it is a regular file and hands it to a file object, which owns it until destruction. Reads
 * and writes start at the descriptor's current position, so a caller seeks before it needs a
 * particular place. Results are 0 or an errno value.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "dbf/table_file.h"

namespace pko {
namespace {

class PosixFile final : public TableFile {
  public:
    explicit PosixFile(int fd) : fd_(fd) {}
    // Copying is ruled out because two owners would close the same descriptor twice.
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override { ::close(fd_); }

    int Seek(std::uint64_t offset) override {
        // `off_t` is signed, so a larger offset could turn negative in the cast.
        if (offset > static_cast<std::uint64_t>(LLONG_MAX)) return EINVAL;
        return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
    }

    int Read(std::span<char> into, std::size_t& got) override {
        got = 0;
        // One `read` may deliver fewer bytes than asked for, so the loop goes on until the span is
        // full or the file ends. The end of the file is not an error: the result is 0 and `got` is
        // less than the size of `into`.
        while (got < into.size()) {
            const ssize_t n = ::read(fd_, into.data() + got, into.size() - got);
            // A signal arrived before any byte was transferred; the position has not moved, so the
            // same call is repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int Write(std::span<const char> from) override {
        std::size_t put = 0;
        // `write` may also accept only a part; `put` marks where the next call continues.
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

    int Sync() override { return ::fsync(fd_) != 0 ? errno : 0; }

  private:
    int fd_;
};

class PosixFileLayer final : public FileLayer {
  public:
    int Open(const std::filesystem::path& name, FileAccess access,
             std::unique_ptr<TableFile>& file) override {
        // Cleared first, so that every failure leaves the caller without a file.
        file.reset();
        int flags = O_CLOEXEC;
        switch (access) {
            case FileAccess::kRead:
                flags |= O_RDONLY;
                break;
            case FileAccess::kReadWrite:
                flags |= O_RDWR;
                break;
            case FileAccess::kCreate:
                flags |= O_RDWR | O_CREAT | O_TRUNC;
                break;
        }
        int fd = -1;
        do {
            fd = ::open(name.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return errno;
        // A directory opens read-only on Linux; a table must be a file.
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            // If `fstat` itself failed, `status` is still zeroed and the result is EINVAL. The
            // code is chosen before `close`, which may change errno.
            const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
            ::close(fd);
            return error;
        }
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
    }

    int Remove(const std::filesystem::path& name) override {
        return ::unlink(name.c_str()) != 0 ? errno : 0;
    }

    int CopyTimeStamp(const std::filesystem::path& from, const std::filesystem::path& to) override {
        struct stat status {};
        if (::stat(from.c_str(), &status) != 0) return errno;
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        return ::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0 ? errno : 0;
    }
};

}  // namespace

FileLayer& PosixFiles() {
    static PosixFileLayer files;
    return files;
}

}  // namespace pko
