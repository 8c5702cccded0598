#include "order/order_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace pko {
namespace {

namespace fs = std::filesystem;

std::optional<FileError> Fail(int errorNumber) {
    return FileError{errorNumber, std::generic_category().message(errorNumber)};
}

std::optional<FileError> FailShortFile() { return FileError{0, "файл короче 1248 байт"}; }

// Closes the descriptor it owns when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and returns 0, or the errno of a failed close.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

struct ReadResult {
    std::size_t count = 0;
    int errorNumber = 0;
};

// Reads until `image` is full or the file ends.
ReadResult ReadUpToImage(int fd, OrderImage& image) {
    ReadResult result;
    while (result.count < image.size()) {
        const ssize_t got = ::read(fd, image.data() + result.count, image.size() - result.count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.errorNumber = errno;
            break;
        }
        if (got == 0) break;
        result.count += static_cast<std::size_t>(got);
    }
    return result;
}

// 0, or the errno of the failing write.
int WriteAll(int fd, const OrderImage& image) {
    std::size_t written = 0;
    while (written < image.size()) {
        const ssize_t put = ::write(fd, image.data() + written, image.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

struct TemporaryFile {
    Descriptor fd;
    fs::path path;
    int errorNumber = 0;  // of the failed creation when fd is not valid
};

// A new file beside `file` with a name no one else uses, created with the usual permissions
// (the umask applies) or, when `file` exists, with its permission bits.
TemporaryFile CreateTemporaryBeside(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    struct stat existing {};
    const bool replacing = ::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path path = file.parent_path() /
                        ("." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
                         std::to_string(counter++) + ".tmp");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {Descriptor(-1), std::move(path), errno};
        if (replacing) ::fchmod(fd, existing.st_mode & 07777);
        return {Descriptor(fd), std::move(path), 0};
    }
    return {Descriptor(-1), {}, EEXIST};
}

// Makes a finished rename survive a crash; a failure here loses nothing already written.
void SyncDirectoryOf(const fs::path& file) {
    const fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

std::optional<FileError> ReadOrderFile(const fs::path& file, OrderRecord& record) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return Fail(errno);
    OrderImage image{};
    const ReadResult read = ReadUpToImage(fd.Get(), image);
    if (read.errorNumber != 0) return Fail(read.errorNumber);
    if (read.count < image.size()) return FailShortFile();
    record.FromImage(image);
    return std::nullopt;
}

std::optional<FileError> WriteOrderFile(const fs::path& file, const OrderRecord& record) {
    TemporaryFile temporary = CreateTemporaryBeside(file);
    if (!temporary.fd.Valid()) return Fail(temporary.errorNumber);

    int error = WriteAll(temporary.fd.Get(), record.ToImage());
    if (error == 0 && ::fsync(temporary.fd.Get()) != 0) error = errno;
    if (error == 0) error = temporary.fd.Close();
    if (error == 0 && ::rename(temporary.path.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.path.c_str());
        return Fail(error);
    }
    SyncDirectoryOf(file);
    return std::nullopt;
}

void LoadLastOrder(OrderRecord& record, const fs::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return;
    OrderImage read{};
    const ReadResult result = ReadUpToImage(fd.Get(), read);
    if (result.errorNumber != 0) return;
    OrderImage image = record.ToImage();
    std::copy_n(read.begin(), result.count, image.begin());
    record.FromImage(image);
}

void SaveLastOrder(const OrderRecord& record, const fs::path& file) {
    // Nothing is reported at exit: the order on the screen is all the user would lose.
    static_cast<void>(WriteOrderFile(file, record));
}

}  // namespace pko
