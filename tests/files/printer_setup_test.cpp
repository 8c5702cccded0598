/*
 * Saves printer set-ups to text files and loads them again, checking the exact bytes written and
 * that a missing, oversized or non-regular file gives no set-up.
 */
#include "files/printer_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_bytes.h"

namespace pko {
namespace {

TEST(PrinterSetupTest, TheFileKeepsTheSetUpAndAnUnusableOneKeepsNothing) {
    const PrinterSetup setup{"Канцелярия HP", "A5", true};
    ASSERT_EQ(SavePrinterSetup(setup, "config/pko/printer_setup.txt").Code(), 0);
    EXPECT_EQ(test::ReadFileBytes("config/pko/printer_setup.txt"),
              "printer=Канцелярия HP\npaper=A5\norientation=landscape\n");
    EXPECT_EQ(LoadPrinterSetup("config/pko/printer_setup.txt"), setup);
    // The layout line is written only for two per sheet; the first file above has none.
    const PrinterSetup twoPerSheet{"", "A4", false, PageLayout::kTwoPerA4};
    ASSERT_EQ(SavePrinterSetup(twoPerSheet, "two.txt").Code(), 0);
    EXPECT_EQ(test::ReadFileBytes("two.txt"),
              "printer=\npaper=A4\norientation=portrait\nlayout=two-per-a4\n");
    EXPECT_EQ(LoadPrinterSetup("two.txt"), twoPerSheet);

    // Lines may come in any order, "#" lines are skipped, and without an orientation the set-up is
    // portrait.
    test::WriteFileBytes("other.txt", "# by hand\npaper=Letter\nprinter=\n");
    EXPECT_EQ(LoadPrinterSetup("other.txt"), (PrinterSetup{"", "Letter", false}));
    EXPECT_EQ(LoadPrinterSetup("missing.txt"), std::nullopt);
    std::filesystem::create_directory("folder.txt");
    EXPECT_EQ(LoadPrinterSetup("folder.txt"), std::nullopt);
    // The valid first line does not help: the whole file is refused.
    test::WriteFileBytes("huge.txt", "paper=A4\n" + std::string(5000, 'x'));
    EXPECT_EQ(LoadPrinterSetup("huge.txt"), std::nullopt);
}

}  // namespace
}  // namespace pko
