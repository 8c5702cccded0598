#include "payers/payer_search.h"

#include <gtest/gtest.h>

#include "payer_fixture.h"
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
    search.Remove(0);
    EXPECT_EQ(search.Find(test::Ansi("альфа")), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(search.Find(test::Ansi("гамма")), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(search.Find(""), (std::vector<std::int32_t>{0, 1}));
}

TEST(PayerSearchTest, FoldsEveryCyrillicAndLatinCapital) {
    EXPECT_EQ(PayerSearch::Fold(test::Ansi("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ABCXYZ ЎЄЇІ")),
              test::Ansi("абвгдеёжзийклмнопрстуфхцчшщъыьэюя abcxyz ўєїі"));
    EXPECT_EQ(PayerSearch::Fold("12-\"x\""), "12-\"x\"");
}

}  // namespace
}  // namespace pko
