/*
 * Checks that a directory lock keeps out a second holder, whether in another process or in the
 * same one, and that a failed take tells why. The child process reports through its exit status,
 * and the parent waits for it before trying a lock object of its own, so the first lock is held
 * all that time.
 */
#include "io/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "own_directory.h"

namespace pko {
namespace {

class DirectoryLockTest : public test::InOwnDirectory {};

using namespace std::chrono_literals;

TEST_F(DirectoryLockTest, SecondHolderWaitsThenIsRefusedUntilTheFirstLetsGo) {
    std::filesystem::create_directory("attr");
    Result error;
    DirectoryLock first;
    ASSERT_EQ(first.Take("attr", 0ms, error), DirectoryLock::Outcome::kTaken);

    // Another process, as a second pko would be.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DirectoryLock second;
        Result childError;
        const auto started = std::chrono::steady_clock::now();
        const bool busy = second.Take("attr", 100ms, childError) == DirectoryLock::Outcome::kBusy;
        const bool waited = std::chrono::steady_clock::now() - started >= 100ms;
        ::_exit(busy && waited ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A second object in the same process is refused too, so the lock belongs to the object, not
    // to the process.
    DirectoryLock same;
    EXPECT_EQ(same.Take("attr", 0ms, error), DirectoryLock::Outcome::kBusy);
    first.Release();
    EXPECT_EQ(same.Take("attr", 0ms, error), DirectoryLock::Outcome::kTaken);
    EXPECT_TRUE(same.Held());
}

TEST_F(DirectoryLockTest, MissingDirectoryFailsWithTheReason) {
    Result error;
    DirectoryLock lock;
    EXPECT_EQ(lock.Take("missing", 0ms, error), DirectoryLock::Outcome::kFailed);
    EXPECT_EQ(error.Code(), ENOENT);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace pko
