#include "payers/letter_chunks.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "payers/clean_values.h"
#include "value_pieces.h"

namespace pko {
namespace {

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Every width of step this processor has, each on its own: a machine runs only its widest.
std::vector<LetterSteps> StepsHere() {
    std::vector<LetterSteps> steps;
    for (const LetterSteps each : {LetterSteps::kSsse3, LetterSteps::kAvx, LetterSteps::kAvx512}) {
        if (each <= ProcessorLetterSteps()) steps.push_back(each);
    }
    return steps;
}

// Whether the character at the start of `text` is one the steps take: ASCII but for the
// separator ',', the double quote, CR, LF and NUL, and the Russian letters.
bool Taken(std::string_view text, bool utf8) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return std::string_view(",\"\r\n").find(text[0]) == std::string_view::npos && lead != 0;
    if (!utf8) return lead >= 0xC0 || lead == 0xA8 || lead == 0xB8;
    if (text.size() < 2) return false;
    const auto next = static_cast<unsigned char>(text[1]);
    return (lead == 0xD0 && ((next >= 0x90 && next <= 0xBF) || next == 0x81)) ||
           (lead == 0xD1 && ((next >= 0x80 && next <= 0x8F) || next == 0x91));
}

// What the steps take converts as the characters do one by one, and they stop only at a
// character they do not take or past their room: words and faults mixed at random, at every
// length and place.
TEST(LetterChunksTest, WhatTheStepsTakeConvertsAsTheCharactersDoOneByOne) {
    std::mt19937 random(20261225);
    for (const LetterSteps steps : StepsHere()) {
        SCOPED_TRACE("steps " + std::to_string(static_cast<int>(steps)));
        for (const bool utf8 : {true, false}) {
            // The separator and the double quote too, which end a run.
            std::vector<std::string> pieces = test::ValuePieces(utf8);
            pieces.insert(pieces.end(), {",", "\""});
            for (int round = 0; round < 20000; ++round) {
                const std::string value = test::RandomValue(random, pieces, 39);
                SCOPED_TRACE(value);
                // Separators after it, more than a step reads past the value; the room for the
                // output exactly what the steps may write, at times less than the value needs.
                const std::string text = value + std::string(80, ',');
                const std::size_t room =
                    random() % 2 == 0 ? text.size() : random() % (value.size() + 1);
                std::vector<char> out(room + 64);
                char* written = out.data();
                const char* const last = out.data() + room;
                const std::size_t stopped = static_cast<std::size_t>(
                    ConvertLetterChunks(steps, Bytes(text), Bytes(text) + text.size(), ',', utf8,
                                        written, last) -
                    Bytes(text));
                ASSERT_LE(stopped, value.size());
                EXPECT_TRUE(written > last || !Taken(std::string_view(text).substr(stopped), utf8));
                std::string alone(stopped + 16, '\0');
                const std::optional<std::size_t> length =
                    ConvertToRecord(std::string_view(text).substr(0, stopped), utf8, alone.data());
                ASSERT_TRUE(length.has_value());
                EXPECT_EQ(std::string(out.data(), written), alone.substr(0, *length));
            }
        }
    }
}

}  // namespace
}  // namespace pko
