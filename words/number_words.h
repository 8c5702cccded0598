#pragma once

#include <array>
#include <cstddef>

#include "words/word_table.h"

namespace pko {

// The words a ruble amount is spelled with, in CP1251, lower case. Each table is indexed by
// the number it names; the entries below its range are empty.

// 1 to 19, masculine (один рубль, один миллион).
inline constexpr WordTable UnitWords({
    "",           "один",        "два",        "три",          "четыре",
    "пять",       "шесть",       "семь",       "восемь",       "девять",
    "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
    "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать",
});

// 1 to 9, feminine, for the thousands (одна тысяча, две тысячи); the teens of the thousands
// come from UnitWords.
inline constexpr WordTable UnitWordsFeminine({
    "",
    "одна",
    "две",
    "три",
    "четыре",
    "пять",
    "шесть",
    "семь",
    "восемь",
    "девять",
});

// By the tens digit 2 to 9; a tens digit of 1 takes a teen word from UnitWords.
inline constexpr WordTable TenWords({
    "",
    "",
    "двадцать",
    "тридцать",
    "сорок",
    "пятьдесят",
    "шестьдесят",
    "семьдесят",
    "восемьдесят",
    "девяносто",
});

// By the hundreds digit 1 to 9.
inline constexpr WordTable HundredWords({
    "",
    "сто",
    "двести",
    "триста",
    "четыреста",
    "пятьсот",
    "шестьсот",
    "семьсот",
    "восемьсот",
    "девятьсот",
});

// The three-digit groups of an amount, from the left.
enum class NumberGroup : std::size_t { kTrillions, kBillions, kMillions, kThousands, kUnits };

// The form of a group word after its count.
enum class GroupForm : std::size_t {
    kOne,   // after a count ending in 1: тысяча
    kFew,   // after one ending in 2, 3 or 4: тысячи
    kMany,  // after any other count, and after 10 to 19: тысяч
};

// By NumberGroup, then by GroupForm. The units group has no word (рубли are not written).
inline constexpr std::array<WordTable<3>, 5> GroupWords{
    WordTable({"триллион", "триллиона", "триллионов"}),
    WordTable({"миллиард", "миллиарда", "миллиардов"}),
    WordTable({"миллион", "миллиона", "миллионов"}),
    WordTable({"тысяча", "тысячи", "тысяч"}),
    WordTable({"", "", ""}),
};

}  // namespace pko
