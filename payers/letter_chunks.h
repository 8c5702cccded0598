#pragma once

#include <cstdint>

namespace pko {

// How many bytes a step of ConvertLetterChunks takes, by what the processor has: UTF-8 takes
// 64 with AVX-512 (its byte compress), 16 with AVX or SSSE3, none without; Windows-1251 16
// wherever SSE2 is.
enum class LetterSteps : std::uint8_t { kNone, kSsse3, kAvx, kAvx512 };

// The widest steps this processor takes.
LetterSteps ProcessorLetterSteps();

// The bulk of a CSV value converted many bytes at a time: the start of the text from `at`
// (before `end`) into CP866 at `out`, for as long as it holds only ASCII and the letters of
// the Russian alphabet (Ё and ё too), UTF-8 when `utf8`, else Windows-1251. It stops before
// the first byte it does not take (`stop`, a double quote, CR, LF, NUL, any other character),
// near the end of the text, and once `out` has passed `last`; what it took is exactly what a
// character-by-character conversion makes of it. Returns where it stopped, `out` moved past
// what it wrote; it writes up to 64 bytes past `last`. `steps` are at most the
// processor's.
const unsigned char* ConvertLetterChunks(LetterSteps steps, const unsigned char* at,
                                         const unsigned char* end, char stop, bool utf8,
                                         char*& out, const char* last);

}  // namespace pko
