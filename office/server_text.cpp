#include "office/server_text.h"

#include <algorithm>

#include "text/code_pages.h"
#include "text/cp1251_table.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace pko {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ToServerText(std::string_view cp1251, std::string& utf8) {
    if (cp1251.find('\0') != std::string_view::npos) return false;
    utf8 = Cp1251ToUtf8(cp1251);
    return true;
}

std::string ToServerTextDroppingNul(std::string_view cp1251) {
    std::string text(cp1251);
    std::erase(text, '\0');
    return Cp1251ToUtf8(text);
}

std::string FromServerText(std::string_view utf8) {
    // As Utf8ToCp1251, without its account of failures: a list of 65,535 payers converts
    // 655,350 texts, most of them ASCII and Cyrillic.
    std::string cp1251(utf8.size(), '\0');
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            cp1251[length++] = static_cast<char>(lead);
            ++pos;
            continue;
        }
        const std::optional<char32_t> character = DecodeUtf8(utf8, pos);
        cp1251[length++] = character ? UnicodeToCp1251(*character).value_or('?') : '?';
    }
    cp1251.resize(length);
    return cp1251;
}

std::string FoldedForSearch(std::string_view cp1251) {
    std::string folded(cp1251);
    const std::array<char, 256>& lower = Cp1251LowerCase();
    for (char& c : folded) c = lower[static_cast<unsigned char>(c)];
    return folded;
}

std::string SearchKey(std::string_view cp1251) {
    return ToServerTextDroppingNul(FoldedForSearch(cp1251));
}

void AppendArrayElement(std::string& array, const std::optional<std::string>& element) {
    if (array.size() > 1) array += ',';
    if (!element) {
        array += "NULL";
        return;
    }
    array += '"';
    for (const char c : *element) {
        if (c == '"' || c == '\\') array += '\\';
        array += c;
    }
    array += '"';
}

std::string ToByteaText(std::string_view bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + 2 * bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

bool FromByteaText(std::string_view text, std::string& bytes) {
    if (!text.starts_with("\\x") || text.size() % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(text.size() / 2 - 1);
    for (std::size_t i = 2; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

}  // namespace pko
