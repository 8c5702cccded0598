#pragma once

namespace pko {

// The bulk of a CSV value converted sixteen bytes at a time, where the processor can: the
// start of the text from `at` (before `end`) into CP866 at `out`, for as long as it holds
// only ASCII and the letters of the Russian alphabet (Ё and ё too), UTF-8 when `utf8`, else
// Windows-1251. It stops before the first byte it does not take (`stop`, a double quote, CR,
// LF, NUL, any other character) and once `out` has passed `last`; what it took is exactly
// what a character-by-character conversion makes of it. Returns where it stopped, `out` moved
// past what it wrote; each step writes up to sixteen bytes past `out`.
const unsigned char* ConvertLetterChunks(const unsigned char* at, const unsigned char* end,
                                         char stop, bool utf8, char*& out, const char* last);

}  // namespace pko
