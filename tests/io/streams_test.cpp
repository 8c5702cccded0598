/*
 * Exercises opening, reading to the end and writing by name against real FIFOs, folders, devices,
 * pipes and files, including the name "-" for the standard streams. Regular files must be replaced
 * as a whole, other outputs written in place, and input past a limit refused. Tests that put a
 * pipe in place of standard input save the old descriptor first and put it back, since the whole
 * test process shares it.
 */
#include "io/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>

#include "file_bytes.h"
#include "io/file_error.h"
#include "own_directory.h"

namespace pko {
namespace {

class ReadersTest : public test::InOwnDirectory {};
class WriteOutputTest : public test::InOwnDirectory {};

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// A FIFO would hold an open for reading until someone writes; a reader must not wait for it.
TEST_F(ReadersTest, TakeRegularFilesOnlyAndNeverWait) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::create_directory("folder");
    struct Case {
        const char* name;
        FileAccess access;
        int error;
    };
    // A device is only ever opened for reading here: tests write into no device node.
    for (const Case& c :
         {Case{"pipe", FileAccess::kRead, kNotRegularFile},
          Case{"pipe", FileAccess::kReadWrite, kNotRegularFile},
          Case{"folder", FileAccess::kRead, EISDIR}, Case{"folder", FileAccess::kReadWrite, EISDIR},
          Case{"/dev/null", FileAccess::kRead, kNotRegularFile},
          Case{"missing", FileAccess::kReadWrite, ENOENT}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<File> file;
        EXPECT_EQ(PosixFiles().Open(c.name, c.access, file).Code(), c.error);
        EXPECT_FALSE(file);
    }
    EXPECT_NE(FileErrorText(kNotRegularFile).find("не обычный файл"), std::string::npos);
}

TEST_F(ReadersTest, StandardInputIsReadToItsEnd) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const std::string text(200000, 'p');
    // The text is larger than a pipe usually holds (64 KB on Linux), so writing it from the main
    // thread before reading would block for good.
    std::thread writer([&] {
        // A write may go into the pipe in parts.
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = ::write(pipeFds[1], text.data() + done, text.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        ::close(pipeFds[1]);
    });
    const int savedInput = ::dup(STDIN_FILENO);
    ::dup2(pipeFds[0], STDIN_FILENO);
    ::close(pipeFds[0]);
    std::unique_ptr<File> file;
    std::string read;
    const Result opened = OpenInput(PosixFiles(), kStandardStreamName, file);
    // The error is kept in a number and checked only after standard input is restored, so a failed
    // read cannot leave the pipe in its place.
    const int error = opened ? opened.Code() : ReadToEnd(*file, read).Code();
    writer.join();
    file.reset();
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(read, text);
}

Result WriteHello(File& file) { return file.Write(std::string_view("hello")); }

// An output that is not a regular file is written into and stays what it was.
TEST_F(WriteOutputTest, FifoIsWrittenIntoNotReplaced) {
    ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
    std::string received;
    // Opening a FIFO for writing waits until someone opens it for reading, so the reader must run
    // in a thread of its own.
    std::thread reader([&] { received = ReadFileBytes("fifo.csv"); });
    EXPECT_EQ(WriteOutput(PosixFiles(), "fifo.csv", WriteHello).Code(), 0);
    reader.join();
    EXPECT_EQ(received, "hello");
    EXPECT_TRUE(fs::is_fifo("fifo.csv"));
}

TEST_F(WriteOutputTest, DashIsStandardOutput) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::_exit(WriteOutput(PosixFiles(), "-", WriteHello).Ok() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char buffer[16] = {};
    // With the parent's write end closed, a child that writes nothing ends this read with 0
    // instead of leaving it waiting.
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0u), "hello");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists("-"));
}

TEST_F(WriteOutputTest, RegularFileIsReplacedWhole) {
    WriteFileBytes("out.csv", "old");
    // The hard link keeps the old file reachable: it must still read "old" afterwards, which shows
    // that a new file took the name.
    fs::create_hard_link("out.csv", "old-name");
    EXPECT_EQ(WriteOutput(PosixFiles(), "out.csv", WriteHello).Code(), 0);
    EXPECT_EQ(ReadFileBytes("out.csv"), "hello");
    EXPECT_EQ(ReadFileBytes("old-name"), "old");
    // A writer that fails before writing anything must leave the earlier "hello" in place.
    EXPECT_EQ(WriteOutput(PosixFiles(), "out.csv",
                          [](File& file) -> Result { return SystemFailure(EIO, file.Name()); })
                  .Code(),
              EIO);
    EXPECT_EQ(ReadFileBytes("out.csv"), "hello");
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

class BoundedReadTest : public test::InOwnDirectory {};

// A file past the bound is refused without being read (a sparse file of 3 GB stands for a
// large one), a pipe as soon as it passes it; what fits is read whole.
TEST_F(BoundedReadTest, PastTheLimitIsRefusedAtOnceFromAFileAndOnTheWayFromAPipe) {
    test::WriteFileBytes("small", "0123456789");
    test::WriteFileBytes("large", "");
    std::filesystem::resize_file("large", std::uint64_t{3} << 30);
    // The limit of 10 is inclusive: the ten bytes of "small" are read whole, while "large" gives
    // an error and no bytes.
    for (const auto& [name, error, read] :
         {std::tuple{"small", 0, "0123456789"}, std::tuple{"large", kFileTooLarge, ""}}) {
        std::unique_ptr<File> file;
        ASSERT_EQ(PosixFiles().Open(name, FileAccess::kRead, file).Code(), 0);
        std::string bytes;
        EXPECT_EQ(ReadToEnd(*file, bytes, 10).Code(), error) << name;
        EXPECT_EQ(bytes, read) << name;
    }

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        const std::string block(64 * 1024, 'x');
        // The reader stops early: the writer's end then fails, which ends it.
        while (::write(ends[1], block.data(), block.size()) > 0) {
        }
        ::close(ends[1]);
    });
    ::signal(SIGPIPE, SIG_IGN);
    {
        const int saved = ::dup(STDIN_FILENO);
        ::dup2(ends[0], STDIN_FILENO);
        std::unique_ptr<File> input;
        ASSERT_EQ(OpenInput(PosixFiles(), "-", input).Code(), 0);
        std::string bytes;
        // The limit is 1,048,576 bytes, or 16 blocks of 64 KB; the writer does not stop by itself,
        // so the limit has to end this read.
        EXPECT_EQ(ReadToEnd(*input, bytes, 1 << 20).Code(), kFileTooLarge);
        input.reset();
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        ::close(ends[0]);
    }
    // The join can return only once no read end is open: the input is reset, standard input
    // restored and ends[0] closed, so the blocked write fails. SIGPIPE is ignored, or that write
    // would kill the test process.
    writer.join();
    EXPECT_NE(FileErrorText(kFileTooLarge).find("слишком велик"), std::string::npos);
}

}  // namespace
}  // namespace pko
