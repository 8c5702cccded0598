#include "io/safe_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "io/failing_files.h"
#include "own_directory.h"

namespace pko {
namespace {

class ReplaceFileTest : public test::InOwnDirectory {};

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

Result WriteText(File& file) { return file.Write(std::string_view("new content")); }

TEST_F(ReplaceFileTest, EveryFailureKeepsTheOldFileAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        std::function<void(FailingFiles&)> fail;
        int error;
    };
    const Case cases[] = {
        {"disk full at once", [](FailingFiles& f) { f.SetBudget(0); }, EIO},
        {"disk full halfway", [](FailingFiles& f) { f.SetBudget(4); }, EIO},
        {"flush fails", [](FailingFiles& f) { f.FailSync(EIO); }, EIO},
        {"close reports a lost write", [](FailingFiles& f) { f.FailClose(ENOSPC); }, ENOSPC},
        {"rename fails", [](FailingFiles& f) { f.FailRename(EXDEV); }, EXDEV},
        {"cannot create", [](FailingFiles& f) { f.FailCreate(EACCES); }, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("out.pdf", "old content");
        FailingFiles files;
        c.fail(files);
        const Result failed = ReplaceFile(files, "out.pdf", WriteText);
        EXPECT_EQ(failed.Code(), c.error);
        // The user knows of the file, not of its temporary.
        if (failed) {
            EXPECT_EQ(failed->file, "out.pdf");
        }
        EXPECT_EQ(ReadFileBytes("out.pdf"), "old content");
        EXPECT_EQ(Entries(), std::vector<std::string>{"out.pdf"});
    }
}

TEST_F(ReplaceFileTest, WriterFailureOfItsOwnIsPassedOnAndCleanedUp) {
    WriteFileBytes("out", "old");
    const Failure abandoned{
        .what = 1, .code = 0, .file = "source", .reason = "запись отменена", .record = {}};
    const Result passed =
        ReplaceFile(PosixFiles(), "out", [&](File&) -> Result { return abandoned; });
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->what, abandoned.what);
    EXPECT_EQ(passed->file, abandoned.file);
    EXPECT_EQ(passed->reason, abandoned.reason);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out"});
}

// A time stamp that cannot be read is told by the file it was to come from.
TEST_F(ReplaceFileTest, AMissingTimeStampSourceIsNamedAndTheOldFileKept) {
    WriteFileBytes("out", "old");
    ReplaceOptions options;
    options.timeStampFrom = "gone";
    const Result failed = ReplaceFile(PosixFiles(), "out", WriteText, options);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed.Code(), ENOENT);
    EXPECT_EQ(failed->file, "gone");
    EXPECT_EQ(ReadFileBytes("out"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out"});
}

TEST_F(ReplaceFileTest, ReplacedFileKeepsItsModeAndIsANewFile) {
    WriteFileBytes("order.zet", "old content");
    ASSERT_EQ(::chmod("order.zet", 0640), 0);
    // A second name of the old file sees the old bytes: the new file came by rename, it was
    // not written into the old one.
    fs::create_hard_link("order.zet", "old-name");
    ASSERT_EQ(ReplaceFile(PosixFiles(), "order.zet", WriteText).Code(), 0);
    EXPECT_EQ(ReadFileBytes("order.zet"), "new content");
    EXPECT_EQ(ReadFileBytes("old-name"), "old content");
    struct stat status {};
    ASSERT_EQ(::stat("order.zet", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"old-name", "order.zet"}));
}

// A link planted where a temporary file would go is never followed, so the file it points
// to is never written; the replace goes on under another name.
TEST_F(ReplaceFileTest, PlantedLinksAreNotFollowed) {
    WriteFileBytes("victim", "precious");
    fs::create_symlink("victim", "planted");
    fs::create_symlink("nowhere", "dangling");
    FileLayer& files = PosixFiles();
    for (const char* link : {"planted", "dangling"}) {
        std::unique_ptr<File> file;
        EXPECT_EQ(files.CreateNew(link, 0666, file).Code(), EEXIST) << link;
        EXPECT_FALSE(file);
    }
    EXPECT_EQ(ReadFileBytes("victim"), "precious");
    EXPECT_FALSE(fs::exists("nowhere"));

    // Whatever the temporary's name, every one of them here is a planted link.
    Replacement replacement(files, "table.dbf");
    std::unique_ptr<File> file;
    ASSERT_EQ(replacement.Create(file).Code(), 0);
    const fs::path name = replacement.TemporaryName();
    ASSERT_EQ(file->Write(std::string_view("mine")).Code(), 0);
    ASSERT_EQ(replacement.Commit().Code(), 0);
    EXPECT_EQ(ReadFileBytes("table.dbf"), "mine");
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(ReadFileBytes("victim"), "precious");
}

TEST_F(ReplaceFileTest, UncommittedReplacementIsRemoved) {
    fs::path name;
    {
        Replacement replacement(PosixFiles(), "t.dbf");
        std::unique_ptr<File> file;
        ASSERT_EQ(replacement.Create(file).Code(), 0);
        name = replacement.TemporaryName();
        EXPECT_TRUE(fs::exists(name));
    }
    EXPECT_FALSE(fs::exists(name));
    EXPECT_FALSE(fs::exists("t.dbf"));
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

class TemporaryNameTest : public test::InOwnDirectory {};

// Any name the file system takes, up to its 255 bytes, can be written and written again:
// the temporary beside a long name is shortened.
TEST_F(TemporaryNameTest, ANameOfTwoHundredFiftyBytesIsWrittenAndReplaced) {
    const std::string name = std::string(124, 'a') + std::string(63, 'b') + "Я" + ".dbf" +
                             std::string(250 - 124 - 63 - 2 - 4, 'c');
    ASSERT_EQ(name.size(), 250u);
    for (const std::string_view content : {"first", "second"}) {
        ASSERT_EQ(
            ReplaceFile(PosixFiles(), name, [&](File& file) { return file.Write(content); }).Code(),
            0);
        EXPECT_EQ(test::ReadFileBytes(name), content);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// A killed writer's temporaries go at the next write of the same file; those of a writer
// still running, and those of other files, stay.
TEST_F(TemporaryNameTest, TheNextWriteRemovesWhatAKilledWriterLeft) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> left = {"." + std::string("zet_p.dat.") + dead + ".0.tmp",
                                           ".zet_p.dat." + dead + ".17.tmp"};
    const std::vector<std::string> kept = {".zet_p.dat." + alive + ".3.tmp",
                                           ".window.dat." + dead + ".0.tmp",
                                           ".zet_p.dat.x" + dead + ".0.tmp", "zet_p.dat.tmp"};
    for (const auto& name : left) test::WriteFileBytes(name, "half");
    for (const auto& name : kept) test::WriteFileBytes(name, "other");
    ASSERT_EQ(ReplaceFile(PosixFiles(), "zet_p.dat",
                          [](File& file) { return file.Write(std::string_view("order")); })
                  .Code(),
              0);
    for (const auto& name : left) EXPECT_FALSE(fs::exists(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
}

}  // namespace
}  // namespace pko
