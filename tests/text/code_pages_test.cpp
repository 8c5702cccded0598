#include "text/code_pages.h"

#include "text/transcode_table.h"
#include "text/typography.h"

#include <gtest/gtest.h>

namespace pko {
namespace {

// "Приход №1" in each encoding
const std::string kUtf8 =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD1\x85\xD0\xBE\xD0\xB4 \xE2\x84\x96"
    "1";
const std::string kCp1251 =
    "\xCF\xF0\xE8\xF5\xEE\xE4 \xB9"
    "1";
const std::string kCp866 =
    "\x8F\xE0\xA8\xE5\xAE\xA4 \xFC"
    "1";

TEST(CodePagesTest, Cp1251AndUtf8RoundTrip) {
    EXPECT_EQ(Cp1251ToUtf8(kCp1251), kUtf8);
    const CodePageResult back = Utf8ToCp1251(kUtf8);
    EXPECT_TRUE(back.Ok());
    EXPECT_EQ(back.text, kCp1251);
}

TEST(CodePagesTest, EveryCp1251ByteRoundTripsThroughUnicode) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        ASSERT_EQ(UnicodeToCp1251(Cp1251ToUnicode(c)), c) << byte;
    }
}

// The look-up against the code page's own list, over every character up to past the last
// page it holds: those it holds map back, the rest (even beside them) map to nothing.
TEST(CodePagesTest, EveryCharacterMapsAsTheCodePageListsIt) {
    for (char32_t character = 0x80; character < 0x2200; ++character) {
        std::optional<char> listed;
        for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
            if (kCp1251High[i] == character) listed = static_cast<char>(0x80 + i);
        }
        ASSERT_EQ(UnicodeToCp1251(character), listed) << static_cast<unsigned>(character);
    }
    EXPECT_EQ(UnicodeToCp1251(0x10400), std::nullopt);  // the same low bits, another plane
}

TEST(CodePagesTest, Utf8ToCp1251ReportsTheFirstCharacterItCannotHold) {
    struct Case {
        std::string utf8;
        std::size_t failure;
    };
    const Case cases[] = {
        {"ab\xE4\xB8\xAD"
         "c",
         2},                              // a CJK character
        {"\xD0\x90\xF0\x9F\x98\x80", 1},  // an emoji after "А"
        {"a\xC3\x28", 1},                 // malformed UTF-8
        {"ab\xD0", 2},                    // cut in the middle of a character
    };
    for (const Case& c : cases) {
        const CodePageResult result = Utf8ToCp1251(c.utf8);
        ASSERT_FALSE(result.Ok()) << c.utf8;
        EXPECT_EQ(*result.firstFailure, c.failure) << c.utf8;
    }
}

TEST(CodePagesTest, OemAndAnsiConvertByteForByte) {
    EXPECT_EQ(OemToAnsiText(kCp866), kCp1251);
    const CodePageResult oem = AnsiToOemText(kCp1251);
    EXPECT_TRUE(oem.Ok());
    EXPECT_EQ(oem.text, kCp866);

    // Ё, ё and NUL padding, as payer fields hold them
    const std::string padded("\xF0\xF1\0\0", 4);
    EXPECT_EQ(OemToAnsiText(padded), std::string("\xA8\xB8\0\0", 4));
}

TEST(CodePagesTest, EveryCyrillicLetterSurvivesTheRoundTrip) {
    std::string letters;
    for (int byte = 0xC0; byte <= 0xFF; ++byte) letters += static_cast<char>(byte);
    letters += "\xA8\xB8";  // Ё ё
    const CodePageResult oem = AnsiToOemText(letters);
    ASSERT_TRUE(oem.Ok());
    EXPECT_EQ(OemToAnsiText(oem.text), letters);
}

TEST(CodePagesTest, CharactersTheOtherPageLacksAreReported) {
    // a typographic dash and quotes exist in CP1251 only
    const CodePageResult oem = AnsiToOemText("a\x96\x93");
    ASSERT_FALSE(oem.Ok());
    EXPECT_EQ(*oem.firstFailure, 1u);
    // box-drawing signs exist in CP866 only
    EXPECT_EQ(OemToAnsiText("\xC9\xCD"), "??");
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

std::string_view Encoded(const EncodedCharacter& character) {
    return {character.bytes.data(), character.length};
}

TEST(TranscodeTableTest, EveryCp866ByteEncodesAsTheGeneralConversionsDo) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string ansi = OemToAnsiText(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(Encoded(Cp866ToCp1251Table()[byte]), ansi);
        EXPECT_EQ(Encoded(Cp866ToUtf8Table()[byte]), Cp1251ToUtf8(ansi));
    }
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

TEST(TypographyTest, EveryCharacterWithAPlainFormPassesTheQuickTest) {
    for (char32_t character = 0; character < 0x10000; ++character) {
        if (!PlainFormOf(character).empty()) {
            EXPECT_TRUE(MayHavePlainForm(character)) << static_cast<unsigned>(character);
        }
    }
}

}  // namespace
}  // namespace pko
