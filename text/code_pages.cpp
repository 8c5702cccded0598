#include "text/code_pages.h"

#include "text/cp1251_table.h"
#include "text/utf8.h"

#include <array>
#include <cstdint>

namespace pko {
namespace {

constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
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

}  // namespace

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
