#include "text/code_pages.h"

#include <array>
#include <cstdint>

namespace pko {
namespace {

// Unicode of the bytes 0x80..0xFF, from the published code page definitions.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

constexpr char kMissing = '?';

using ByteTable = std::array<std::int16_t, 256>;  // -1: no such character

// byte of code page "to" for each byte of code page "from" (both given by their high halves)
constexpr ByteTable MakeByteTable(const std::array<char16_t, 128>& from,
                                  const std::array<char16_t, 128>& to) {
    ByteTable table{};
    for (int byte = 0; byte < 128; ++byte) table[byte] = static_cast<std::int16_t>(byte);
    for (int i = 0; i < 128; ++i) {
        table[128 + i] = -1;
        for (int j = 0; j < 128; ++j) {
            if (from[i] == to[j]) table[128 + i] = static_cast<std::int16_t>(128 + j);
        }
    }
    return table;
}

constexpr ByteTable kOemToAnsi = MakeByteTable(kCp866High, kCp1251High);
constexpr ByteTable kAnsiToOem = MakeByteTable(kCp1251High, kCp866High);

unsigned char Unsigned(char byte) { return static_cast<unsigned char>(byte); }

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at `pos` and advances past it; nullopt for a malformed one
// (after which `pos` has moved past its first byte).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    const unsigned char lead = Unsigned(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (Unsigned(text[pos]) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (Unsigned(text[pos++]) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

}  // namespace

char32_t Cp1251ToUnicode(char byte) {
    const unsigned char b = Unsigned(byte);
    return b < 0x80 ? b : kCp1251High[b - 0x80];
}

std::optional<char> UnicodeToCp1251(char32_t character) {
    if (character < 0x80) return static_cast<char>(character);
    for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
        if (kCp1251High[i] == character) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char byte : cp1251) AppendUtf8(out, Cp1251ToUnicode(byte));
    return out;
}

CodePageResult Utf8ToCp1251(std::string_view utf8) {
    CodePageResult result;
    result.text.reserve(utf8.size());
    std::size_t pos = 0;
    for (std::size_t index = 0; pos < utf8.size(); ++index) {
        const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
        const std::optional<char> byte = c ? UnicodeToCp1251(*c) : std::nullopt;
        if (!byte && !result.firstFailure) result.firstFailure = index;
        result.text += byte.value_or(kMissing);
    }
    return result;
}

std::string OemToAnsiText(std::string_view cp866) {
    std::string out(cp866.size(), kMissing);
    for (std::size_t i = 0; i < cp866.size(); ++i) {
        const std::int16_t byte = kOemToAnsi[Unsigned(cp866[i])];
        if (byte >= 0) out[i] = static_cast<char>(byte);
    }
    return out;
}

CodePageResult AnsiToOemText(std::string_view cp1251) {
    CodePageResult result;
    result.text.assign(cp1251.size(), kMissing);
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const std::int16_t byte = kAnsiToOem[Unsigned(cp1251[i])];
        if (byte >= 0) {
            result.text[i] = static_cast<char>(byte);
        } else if (!result.firstFailure) {
            result.firstFailure = i;
        }
    }
    return result;
}

}  // namespace pko
