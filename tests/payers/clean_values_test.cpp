#include "payers/clean_values.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text/code_pages.h"
#include "text/typography.h"
#include "value_pieces.h"

namespace pko {
namespace {

constexpr std::size_t kRoomy = 1000;

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The value through the general conversions, one after another: what the table holds, or
// nothing where one of them fails.
std::optional<std::string> Reference(std::string_view value, bool utf8, std::size_t most) {
    std::string ansi;
    if (utf8) {
        const std::optional<std::string> plain = WithPlainTypographyUtf8(value);
        if (!plain) return std::nullopt;
        CodePageResult converted = Utf8ToCp1251(*plain);
        if (!converted.Ok()) return std::nullopt;
        ansi = std::move(converted.text);
    } else {
        ansi = WithPlainTypography(value);
    }
    if (!AnsiToOemText(ansi).Ok() || ansi.find('\0') != std::string::npos || ansi.size() > most) {
        return std::nullopt;
    }
    return ansi;
}

void ExpectAsReference(std::string_view value, bool utf8, std::size_t most = kRoomy) {
    std::string scratch, converted;
    const bool clean = ConvertCleanly(value, utf8, most, scratch, converted);
    const std::optional<std::string> expected = Reference(value, utf8, most);
    ASSERT_EQ(clean, expected.has_value());
    if (clean) {
        EXPECT_EQ(converted, *expected);
    }
}

// Alone, and amid runs of ASCII long enough to be read eight bytes at a time.
TEST(CleanValuesTest, EveryCharacterConvertsAsTheGeneralConversionsDo) {
    for (char32_t c = 1; c < 0x30000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        SCOPED_TRACE(static_cast<unsigned>(c));
        const std::string character = Utf8(c);
        ExpectAsReference(character, true);
        ExpectAsReference("ABCDEFGHIJ" + character + "0123456789abcdef", true);
    }
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string character(1, static_cast<char>(byte));
        ExpectAsReference(character, false);
        ExpectAsReference("ABCDEFGHIJ" + character + "0123456789abcdef", false);
    }
}

// Each fault at every place of a value, so that none hides in the eight bytes read at once or
// at the end of a value.
TEST(CleanValuesTest, AFaultAnywhereInAValueIsNoticed) {
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } kFaults[] = {
        {"NUL", std::string(1, '\0'), true},
        {"NUL in Windows-1251", std::string(1, '\0'), false},
        {"a lone continuation byte", "\x80", true},
        {"a lead byte without its continuation", "\xD0", true},
        {"an overlong form", "\xC1\x81", true},
        {"a surrogate", "\xED\xA0\x80", true},
        {"a character CP1251 lacks", "\xE2\x82\xBD", true},  // ₽
        {"a character CP866 lacks", "\xE2\x82\xAC", true},   // €
        {"a byte CP866 lacks", "\x88", false},               // € in Windows-1251
        {"the one undefined byte", "\x98", false},
    };
    for (const auto& fault : kFaults) {
        for (std::size_t at = 0; at <= 20; ++at) {
            SCOPED_TRACE(std::string(fault.what) + " at " + std::to_string(at));
            std::string value(20, 'x');
            value.insert(at, fault.bytes);
            std::string scratch, converted;
            EXPECT_FALSE(ConvertCleanly(value, fault.utf8, kRoomy, scratch, converted));
            ExpectAsReference(value, fault.utf8);
        }
    }
}

// The limit counts the bytes the table holds: a plain form of three ("...") included.
TEST(CleanValuesTest, AValueFillsItsFieldToTheLimitAndNoFurther) {
    for (std::size_t length = 0; length <= 24; ++length) {
        SCOPED_TRACE(length);
        const std::string ascii(length, '7');
        const std::string cyrillic = [&] {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += "ж";
            return text;
        }();
        for (const std::string& value : {ascii, cyrillic, ascii + "…", "«" + cyrillic + "»"}) {
            for (const std::size_t most : {length, length + 1, length + 2, length + 3}) {
                ExpectAsReference(value, true, most);
            }
        }
    }
}

// A value read straight out of the text of a CSV file, up to its separator, converts as the
// value alone does: words of every length at every place, among the characters and faults
// that stop the reading sixteen bytes at a time, and the limit reached anywhere.
TEST(CleanValuesTest, AValueReadOutOfTheFileConvertsAsTheValueAlone) {
    std::mt19937 random(20261225);
    for (const bool utf8 : {true, false}) {
        for (int round = 0; round < 20000; ++round) {
            const std::string value = test::RandomValue(random, test::ValuePieces(utf8), 11);
            const std::string text = value + ",Рест of the line, long enough to read on\r\n";
            SCOPED_TRACE((utf8 ? "UTF-8: " : "Windows-1251: ") + value);
            std::string alone(ConvertedRoom(value.size(), utf8) + 16, '\0');
            const std::optional<std::size_t> length = ConvertToRecord(value, utf8, alone.data());
            for (const std::size_t most : {std::size_t{kRoomy}, length.value_or(value.size()),
                                           length && *length > 0 ? *length - 1 : 0}) {
                std::string read(most + 64, '\0');
                const std::optional<ConvertedRun> run =
                    ConvertRunToRecord(text, utf8, ',', most, read.data());
                if (!length || *length > most) {
                    EXPECT_FALSE(run.has_value()) << "most " << most;
                    continue;
                }
                ASSERT_TRUE(run.has_value()) << "most " << most;
                EXPECT_EQ(run->read, value.size());
                EXPECT_EQ(read.substr(0, run->written), alone.substr(0, *length));
            }
        }
    }
}

}  // namespace
}  // namespace pko
