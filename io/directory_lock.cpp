/*
 * Holds a directory's flock through an open descriptor: Take opens the directory and polls for the
 * lock until a deadline, and the descriptor kept in fd_ then stands for the lock. Moving hands it
 * on and leaves -1 behind, so it is closed once.
 */
#include "io/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace pko {
namespace {

constexpr std::chrono::milliseconds kRetryStep{20};

}  // namespace

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DirectoryLock::~DirectoryLock() { Release(); }

void DirectoryLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
    fd_ = -1;
}

DirectoryLock::Outcome DirectoryLock::Take(const std::filesystem::path& directory,
                                           std::chrono::milliseconds patience, Result& failure) {
    // An earlier lock goes first, even if this attempt then fails; kept, it would make a retake of
    // the same directory wait on ourselves.
    Release();
    failure = {};
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        failure = SystemFailure(error, directory);
        return Outcome::kFailed;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Outcome::kTaken;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            const int error = errno;
            failure = SystemFailure(error, directory);
            ::close(fd);
            return Outcome::kFailed;
        }
        // Checked after an attempt, so zero patience still tries once; 50 ms tries at about 0, 20,
        // 40 and 60 ms, then gives up.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Outcome::kBusy;
        }
        std::this_thread::sleep_for(kRetryStep);
    }
}

}  // namespace pko
