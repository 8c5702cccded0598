/*
 * Checks the payer name search and the text block for names. Names go into the search in the OEM
 * code page, while the part to find is CP1251, and the result lists record numbers in ascending
 * order. Those numbers are positions, so the tests also follow how they shift when an entry is
 * removed.
 */
#include "payers/payer_search.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "payer_fixture.h"
#include "payers/text_block.h"
#include "text/code_pages.h"

namespace pko {
namespace {

std::string Oem(std::string_view utf8) { return AnsiToOemText(test::Ansi(utf8)).text; }

TEST(PayerSearchTest, FindsAPartOfTheNameInEitherCase) {
    PayerSearch search;
    for (const char* name : {"ООО Ромашка", "ЗАО \"Бета\"", "ИП Ёжиков", "Alpha Trade",
                             "ООО РОМАШКА-ЮГ", "Иванов И. И."}) {
        search.Append(Oem(name));
    }
    // An empty part matches every record, and quotes, dots and blanks count as ordinary
    // characters.
    const struct {
        const char* part;
        std::vector<std::int32_t> records;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5}}, {"ромашка", {0, 4}}, {"РОМАШКА-ю", {4}}, {"ооо", {0, 4}},
        {"\"бета\"", {1}},        {"ёжик", {2}},       {"ЕЖИК", {}},  // ё is its own letter
        {"ALPHA t", {3}},         {"и. и.", {5}},      {"ромашкаа", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search.Find(test::Ansi(c.part)), c.records) << c.part;
    }
}

TEST(PayerSearchTest, FollowsReplacedAndRemovedNames) {
    PayerSearch search;
    for (const char* name : {"Альфа", "Бета", "Гамма"}) search.Append(Oem(name));
    search.Replace(1, Oem("Альфа-2"));
    EXPECT_EQ(search.Find(test::Ansi("альфа")), (std::vector<std::int32_t>{0, 1}));
    // The later names move down by one: "Альфа-2" goes from 1 to 0 and "Гамма" from 2 to 1.
    search.Remove(0);
    EXPECT_EQ(search.Find(test::Ansi("альфа")), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(search.Find(test::Ansi("гамма")), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(search.Find(""), (std::vector<std::int32_t>{0, 1}));
}

TEST(PayerSearchTest, FoldsEveryCyrillicAndLatinCapital) {
    // In CP1251 the letters А to Я fold by adding 32, but Ё, Є and Ї by 16 and Ў and І by 1, so
    // one offset cannot serve them all.
    EXPECT_EQ(PayerSearch::Fold(test::Ansi("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ABCXYZ ЎЄЇІ")),
              test::Ansi("абвгдеёжзийклмнопрстуфхцчшщъыьэюя abcxyz ўєїі"));
    EXPECT_EQ(PayerSearch::Fold("12-\"x\""), "12-\"x\"");
}

// The names' block: a text replaced by a shorter one keeps its place, a longer one moves to
// the end; neither touches its neighbours.
TEST(TextBlockTest, KeepsEachTextByNumberThroughReplacesAndRemoves) {
    TextBlock::ByteTable upper{};
    // Every byte needs an entry, since one left at zero would map to NUL; 'q' gives 113 - 97 + 65
    // = 81, 'Q'.
    for (std::size_t b = 0; b < upper.size(); ++b) {
        upper[b] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    }
    TextBlock texts;
    texts.Append("abc");
    texts.Append("");
    texts.Append("defgh", upper);
    // 300 bytes is more than a one-byte length could hold.
    texts.Append(std::string(300, 'q'), upper);
    texts.Replace(0, "xy");
    // Text 1 was empty, so this is the replacement that outgrows its place; texts 0 and 2 get
    // shorter ones.
    texts.Replace(1, "longer text", upper);
    texts.Replace(2, "ij");
    const std::vector<std::string> expected = {"xy", "LONGER TEXT", "ij", std::string(300, 'Q')};
    ASSERT_EQ(texts.Size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(texts[n], expected[n]) << n;
    texts.Remove(0);
    ASSERT_EQ(texts.Size(), 3u);
    EXPECT_EQ(texts[0], "LONGER TEXT");
    EXPECT_EQ(texts[2], std::string(300, 'Q'));
    texts.Clear();
    EXPECT_EQ(texts.Size(), 0u);
}

}  // namespace
}  // namespace pko
