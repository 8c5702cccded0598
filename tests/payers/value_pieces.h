#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace pko::test {

// Pieces a CSV value is made of at random, to test the conversions that read many bytes at
// once: words of Russian letters and ASCII of lengths around a step, and the characters and
// faults that stop a step (typography, letters of other alphabets, broken UTF-8, a NUL).
// None is a separator or a double quote. UTF-8 when `utf8`, else Windows-1251.
inline const std::vector<std::string>& ValuePieces(bool utf8) {
    // clang-format off
    static const std::vector<std::string> kUtf8 = {
        "Торговый", "дом", "ООО", "Ёлка", "ёж", "партнёры", "Яя", "рсту", "АБВГДЕЖЗИЙКЛМНОП",
        "абвгдежзийклмноп", "рстуфхцчшщъыьэюя", "Road 12", " ", "0123456789", "№", "«", "»",
        "—", "Є", "ї", "ѓ", "\xC2\xA0", "\xD0", "\xD1\x41", "\x80", "\xC0", "\xD0\x80",
        "\xD1\x90", "\xD0\x8F", "\xD1\x9F", std::string(1, '\0'), "x"};
    static const std::vector<std::string> kWindows1251 = {
        "\xD2\xEE\xF0\xE3\xEE\xE2\xFB\xE9", "\xA8\xEB\xEA\xE0", "\xB8\xE6",
        "\xC0\xDF\xE0\xEF\xF0\xFF", "Road 12", " ", "0123456789", "\xB9", "\xAB", "\x97",
        "\x88", "\x98", std::string(1, '\0'), "x"};
    // clang-format on
    return utf8 ? kUtf8 : kWindows1251;
}

// Up to `most` pieces of `pieces` one after another, at random.
inline std::string RandomValue(std::mt19937& random, const std::vector<std::string>& pieces,
                               std::size_t most) {
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::string value;
    for (std::size_t n = random() % (most + 1); n > 0; --n) value += pieces[piece(random)];
    return value;
}

}  // namespace pko::test
