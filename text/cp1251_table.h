#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace pko {

// Unicode of the CP1251 bytes 0x80..0xFF, from the published code page definition. Byte 0x98,
// which the code page leaves undefined, stands for U+0098 so that every byte round-trips.
inline constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr char32_t Cp1251ToUnicode(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x80 ? value : kCp1251High[value - 0x80];
}

namespace cp1251_detail {

// Every character CP1251 holds above ASCII lies on one of four pages of 256 code points; each
// page maps the low byte of a character to its CP1251 byte, 0 where there is none.
constexpr int PageOf(char32_t character) {
    switch (character >> 8) {
        case 0x00:
            return 0;
        case 0x04:
            return 1;
        case 0x20:
            return 2;
        case 0x21:
            return 3;
        default:
            return -1;
    }
}

using Pages = std::array<std::array<unsigned char, 256>, 4>;

// Built from kCp1251High at compile time; a character off the four pages would not compile.
inline constexpr Pages kPages = [] {
    Pages pages{};
    for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
        const char32_t character = kCp1251High[i];
        pages[static_cast<std::size_t>(PageOf(character))][character & 0xFF] =
            static_cast<unsigned char>(0x80 + i);
    }
    return pages;
}();

}  // namespace cp1251_detail

// The CP1251 byte of a character; nullopt for one the code page cannot hold. A direct look-up:
// it runs for every character of every text converted.
constexpr std::optional<char> UnicodeToCp1251(char32_t character) {
    if (character < 0x80) return static_cast<char>(character);
    const int page = cp1251_detail::PageOf(character);
    if (page < 0) return std::nullopt;
    const unsigned char byte =
        cp1251_detail::kPages[static_cast<std::size_t>(page)][character & 0xFF];
    if (byte == 0) return std::nullopt;
    return static_cast<char>(byte);
}

}  // namespace pko
