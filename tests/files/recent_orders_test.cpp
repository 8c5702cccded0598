/*
 * Checks the list of recently used order files, in memory and through its text file: its order,
 * its limit, and the lines that loading passes over.
 */
#include "files/recent_orders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace pko {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(RecentOrdersTest, NewestFirstWithoutRepeatsAndAtMostEight) {
    RecentOrders recent;
    // Ten names leave 10 down to 3. Remembering 5 again moves it to the front instead of adding
    // it, giving 5, 10, 9, 8, 7, 6, 4, 3.
    for (int i = 1; i <= 10; ++i) recent.Remember("/po/" + std::to_string(i) + ".zet");
    recent.Remember("/po/5.zet");
    ASSERT_EQ(recent.Files().size(), RecentOrders::kMaxCount);
    EXPECT_EQ(recent.Files().front(), "/po/5.zet");
    EXPECT_EQ(recent.Files()[1], "/po/10.zet");
    EXPECT_EQ(recent.Files().back(), "/po/3.zet");

    recent.Forget("/po/10.zet");
    EXPECT_EQ(recent.Files()[1], "/po/9.zet");
    // A relative name is remembered as the file it names now.
    recent.Remember("po/../po/x.zet");
    EXPECT_EQ(recent.Files().front(), std::filesystem::current_path() / "po/x.zet");
}

TEST(RecentOrdersTest, TheFileKeepsTheListAcrossARestart) {
    RecentOrders recent;
    recent.Remember("/po/a b.zet");
    recent.Remember("/po/приход.zet");
    // A relative name and an empty line are added after the two real entries; loading drops both.
    test::WriteFileBytes("recent.txt", RecentOrdersText(recent) + "relative.zet\n\n");
    EXPECT_EQ(LoadRecentOrders("recent.txt").Files(), (Paths{"/po/приход.zet", "/po/a b.zet"}));
    EXPECT_TRUE(LoadRecentOrders("missing.txt").Files().empty());

    ASSERT_EQ(SaveRecentOrders(recent, "config/pko/recent.txt").Code(), 0);
    EXPECT_EQ(LoadRecentOrders("config/pko/recent.txt").Files(), recent.Files());
}

}  // namespace
}  // namespace pko
