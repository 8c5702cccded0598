/*
 * Checks loading and saving of the 12-byte appearance block, byte for byte against a sample.
 * Loading never reports an error here: a file that is missing, short or not a regular file gives
 * the built-in values. Saving returns a result, and a failure at any tested step must leave the
 * earlier file as it was with nothing extra beside it.
 */
#include "files/appearance_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "io/failing_files.h"

namespace pko {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Thin blank, thin text, black.
const AppearanceSettings kBuiltIn{1, 1, 0u, 0u};

// Semibold blank, bold text, colour red 0x11 green 0x22 blue 0x33, reserved 0xA1B2C3D4.
const std::string kSampleBytes("\xBC\x02\xE8\x03\x11\x22\x33\x00\xD4\xC3\xB2\xA1", 12);
// The low byte comes first: BC 02 is 0x02BC, or 700, and E8 03 is 1000. The explicit length of 12
// above is needed because the block contains a zero byte, where a plain C string would end.
const AppearanceSettings kSample{700, 1000, 0x00332211u, 0xA1B2C3D4u};

TEST(AppearanceSettings, MissingOrShortFileGivesBuiltInValues) {
    EXPECT_EQ(AppearanceSettings{}, kBuiltIn);
    EXPECT_EQ(LoadAppearance("no/such/appearance.dat"), kBuiltIn);
    // One byte short of the block, and even the values that are complete are not used.
    WriteFileBytes("short.dat", kSampleBytes.substr(0, 11));
    EXPECT_EQ(LoadAppearance("short.dat"), kBuiltIn);
}

TEST(AppearanceSettings, ReadsTheLittleEndianBlock) {
    WriteFileBytes("exact.dat", kSampleBytes);
    EXPECT_EQ(LoadAppearance("exact.dat"), kSample);
    WriteFileBytes("longer.dat", kSampleBytes + "trailing");
    EXPECT_EQ(LoadAppearance("longer.dat"), kSample);
}

TEST(AppearanceSettings, SaveWritesExactlyTheBlockAndKeepsReserved) {
    const std::filesystem::path file = "config/pko/appearance.dat";
    ASSERT_TRUE(SaveAppearance(kSample, file).Ok());  // creates the missing folders
    EXPECT_EQ(ReadFileBytes(file), kSampleBytes);

    // The reserved bytes survive because the change starts from the loaded settings; a block built
    // afresh would hold zero there.
    AppearanceSettings changed = LoadAppearance(file);
    changed.TextWeight = AppearanceSettings::kThin;
    ASSERT_TRUE(SaveAppearance(changed, file).Ok());
    // The second save replaces a file that already exists.
    ASSERT_TRUE(SaveAppearance(changed, file).Ok());
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.size(), kAppearanceFileSize);
    // The text weight fills bytes 2 and 3, and the reserved value starts at byte 8.
    EXPECT_EQ(bytes.substr(2, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes.substr(8), kSampleBytes.substr(8));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("config/pko"),
                            std::filesystem::directory_iterator{}),
              1)
        << "no temporary file left beside it";
}

// A FIFO would block the start until someone wrote into it.
TEST(AppearanceSettings, FifoGivesBuiltInValuesAtOnce) {
    // mkfifo fails if the name exists, so the test needs a working folder without it.
    ASSERT_EQ(::mkfifo("fifo.dat", 0600), 0);
    EXPECT_EQ(LoadAppearance("fifo.dat"), kBuiltIn);
}

TEST(AppearanceSettings, SaveSeesEveryFailureAndKeepsTheOldFile) {
    const std::filesystem::path file = "kept/appearance.dat";
    ASSERT_TRUE(SaveAppearance(kSample, file).Ok());
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type. The cases fail the write after 5 of 12 bytes, the flush, the close and the rename.
    for (const auto fail :
         {+[](FailingFiles& f) { f.SetBudget(5); }, +[](FailingFiles& f) { f.FailSync(EIO); },
          +[](FailingFiles& f) { f.FailClose(ENOSPC); },
          +[](FailingFiles& f) { f.FailRename(EACCES); }}) {
        // A new layer for each case, so just one step fails at a time.
        FailingFiles files;
        fail(files);
        // Saves values that differ from the sample, so a replaced file would show.
        EXPECT_FALSE(SaveAppearance(files, kBuiltIn, file).Ok());
        EXPECT_EQ(ReadFileBytes(file), kSampleBytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("kept"),
                                std::filesystem::directory_iterator{}),
                  1);
    }
}

TEST(AppearanceSettings, FailedSaveReportsAndLeavesNoFile) {
    WriteFileBytes("not_a_folder", "x");
    const Result failed = SaveAppearance(kSample, "not_a_folder/appearance.dat");
    EXPECT_FALSE(failed.Ok());
    // The code is an errno value, which the generic category lets compare with std::errc.
    const std::error_code reason(failed.Code(), std::generic_category());
    EXPECT_TRUE(reason == std::errc::file_exists || reason == std::errc::not_a_directory)
        << reason.message();
    EXPECT_EQ(ReadFileBytes("not_a_folder"), "x");
}

}  // namespace
}  // namespace pko
