#include "payers/clean_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "payers/letter_chunks.h"
#include "text/byte_words.h"
#include "text/cp1251_table.h"
#include "text/cp866_table.h"
#include "text/typography.h"
#include "text/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pko {
namespace {

// The code page a conversion writes: the texts of the payers are CP1251, their records CP866.
enum class Target : std::uint8_t { kCp1251, kCp866 };

constexpr std::optional<char> UnicodeToCp866(char32_t character) {
    if (character < 0x80) return static_cast<char>(character);
    for (std::size_t i = 0; i < kCp866High.size(); ++i) {
        if (kCp866High[i] == character) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// What one character becomes in the table's text, 1 to 3 bytes ("..." is the longest plain
// form); no bytes when either code page lacks it.
struct TableBytes {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

template <Target kTarget>
constexpr TableBytes BytesOf(char32_t character) {
    TableBytes out;
    const std::string_view plain = PlainFormOf(character);
    if (!plain.empty()) {
        for (std::size_t i = 0; i < plain.size(); ++i) out.bytes[i] = plain[i];
        out.length = static_cast<std::uint8_t>(plain.size());
        return out;
    }
    // The search of CP866 only for what CP1251 holds: a compiler bounds the steps of a table
    // made at compile time.
    const std::optional<char> ansi = UnicodeToCp1251(character);
    const std::optional<char> oem = ansi ? UnicodeToCp866(character) : std::nullopt;
    if (ansi && oem) {
        out.bytes[0] = kTarget == Target::kCp1251 ? *ansi : *oem;
        out.length = 1;
    }
    return out;
}

// The characters of two UTF-8 bytes (U+0080..U+07FF: the Cyrillic letters, « », the
// no-break space; below U+0080 an overlong form) by the two bytes themselves, the first in
// the low half: one look-up. Each becomes one byte, never 0: 0 marks a missing one, and any
// two bytes that are no such character.
template <Target kTarget>
constexpr std::array<char, 0x10000> kByPair = [] {
    std::array<char, 0x10000> table{};
    for (unsigned lead = 0xC2; lead < 0xE0; ++lead) {
        for (unsigned next = 0x80; next < 0xC0; ++next) {
            const TableBytes bytes = BytesOf<kTarget>((lead & 0x1Fu) << 6 | (next & 0x3Fu));
            table[lead | next << 8] = bytes.length == 1 ? bytes.bytes[0] : '\0';
        }
    }
    return table;
}();

// Past those, CP1251 holds only characters of U+2000..U+21FF (the dashes, quotes and the
// ellipsis, "№", "€", "™"), by code point less 0x2000.
constexpr char32_t kPunctuationFirst = 0x2000;
constexpr std::size_t kPunctuationCount = 0x200;
template <Target kTarget>
constexpr std::array<TableBytes, kPunctuationCount> kPunctuation = [] {
    std::array<TableBytes, kPunctuationCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = BytesOf<kTarget>(kPunctuationFirst + static_cast<char32_t>(i));
    }
    return table;
}();

// The bytes 0x80..0xFF of a Windows-1251 file.
template <Target kTarget>
constexpr std::array<TableBytes, 128> kWindows1251High = [] {
    std::array<TableBytes, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = BytesOf<kTarget>(Cp1251ToUnicode(static_cast<char>(0x80 + i)));
    }
    return table;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is not plain ASCII (NUL, which every code page here
// keeps but no text may hold, counting as not): the lowest one set is the first such byte,
// the bits above it may be wrong.
constexpr std::uint64_t NotPlainAscii(std::uint64_t word) {
    return ((word - kEveryByte) & ~word & kHighBits) | (word & kHighBits);
}

using Byte = unsigned char;

void Put(const TableBytes& bytes, char*& out) {
    for (std::size_t i = 0; i < bytes.length; ++i) *out++ = bytes.bytes[i];
}

// One character at `at` onto `out`, both moved past it; false on any problem.
template <bool kUtf8, Target kTarget>
bool ConvertCharacter(const Byte*& at, const Byte* end, char*& out) {
    const Byte lead = *at;
    if (lead - 1u < 0x7Fu) {
        *out++ = static_cast<char>(lead);
        ++at;
        return true;
    }
    if (lead == 0) return false;
    if constexpr (!kUtf8) {
        const TableBytes& bytes = kWindows1251High<kTarget>[lead - 0x80u];
        Put(bytes, out);
        ++at;
        return bytes.length != 0;
    } else {
        if (end - at >= 2) {
            const char byte = kByPair<kTarget>[lead | static_cast<unsigned>(at[1]) << 8];
            if (byte != '\0') {
                *out++ = byte;
                at += 2;
                return true;
            }
        }
        // Three bytes, or a fault (a character of two bytes that is missing too).
        const std::string_view rest(reinterpret_cast<const char*>(at),
                                    static_cast<std::size_t>(end - at));
        std::size_t pos = 0;
        const std::optional<char32_t> decoded = DecodeUtf8(rest, pos);
        if (!decoded) return false;
        at += pos;
        const char32_t offset = *decoded - kPunctuationFirst;
        if (offset >= kPunctuationCount) return false;
        const TableBytes& bytes = kPunctuation<kTarget>[offset];
        Put(bytes, out);
        return bytes.length != 0;
    }
}

// The bits that mark, in each two bytes of eight, a character of two UTF-8 bytes:
// 110xxxxx 10xxxxxx.
constexpr std::uint64_t kPairMask = 0xC0E0C0E0C0E0C0E0u;
constexpr std::uint64_t kPairBits = 0x80C080C080C080C0u;

// How many characters of two bytes `word` (eight bytes in memory order) starts with, at most
// four, converted onto `out` (which takes four bytes whatever the count), both moved past
// them; 0 when the first is none or missing from the code pages.
template <Target kTarget>
[[gnu::always_inline]] inline std::size_t ConvertPairs(std::uint64_t word, const Byte*& at,
                                                       char*& out) {
    const std::uint64_t wrong = (word & kPairMask) ^ kPairBits;
    std::size_t count = wrong == 0 ? 4 : static_cast<std::size_t>(std::countr_zero(wrong)) / 16;
    if (count == 0) return 0;
    const std::array<char, 0x10000>& pairs = kByPair<kTarget>;
    const std::array<char, 4> bytes = {pairs[word & 0xFFFFu], pairs[word >> 16 & 0xFFFFu],
                                       pairs[word >> 32 & 0xFFFFu], pairs[word >> 48]};
    std::uint32_t four = 0;
    std::memcpy(&four, bytes.data(), sizeof four);
    std::memcpy(out, &four, sizeof four);
    // A missing character is a 0 byte: the count stops before it.
    const std::uint32_t missing = (four - 0x01010101u) & ~four & 0x80808080u;
    if (missing != 0) {
        count =
            std::min<std::size_t>(count, static_cast<std::size_t>(std::countr_zero(missing)) / 8);
    }
    at += 2 * count;
    out += count;
    return count;
}

// The eight bytes `word` at `at`, plain up to the first byte `special` marks (little-endian):
// those plain bytes copied onto `out` at once, or else in UTF-8 the two-byte letters they
// start with converted; both moved on. False when neither took a byte.
template <bool kUtf8, Target kTarget>
[[gnu::always_inline]] inline bool TakePlainOrPairs(std::uint64_t word, std::uint64_t special,
                                                    const Byte*& at, char*& out) {
    const auto plain = special == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(special)) / 8;
    if (plain > 0) {
        std::memcpy(out, &word, sizeof word);
        at += plain;
        out += plain;
        return true;
    }
    if constexpr (kUtf8) return ConvertPairs<kTarget>(word, at, out) > 0;
    return false;
}

// `value` converted onto `first`, which has room for ConvertedRoom bytes: the length, or
// nothing on any problem.
template <bool kUtf8, Target kTarget>
std::optional<std::size_t> Convert(std::string_view value, char* const first) {
    char* out = first;
    const auto* at = reinterpret_cast<const Byte*>(value.data());
    const auto* const end = at + value.size();
    while (at != end) {
        // Eight bytes looked at together: the plain ASCII they start with (the numbers, the
        // blanks between words) is copied at once, or in UTF-8 the letters of two bytes
        // (Cyrillic words) taken four at a time; else one character. The room holds eight
        // bytes more wherever eight are left to read, since no character grows but for the
        // ellipsis of Windows-1251.
        if (end - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            const std::uint64_t stops = NotPlainAscii(word);
            if constexpr (std::endian::native == std::endian::little) {
                if (TakePlainOrPairs<kUtf8, kTarget>(word, stops, at, out)) continue;
            } else if (stops == 0) {
                std::memcpy(out, &word, sizeof word);
                at += 8;
                out += 8;
                continue;
            }
        }
        if (!ConvertCharacter<kUtf8, kTarget>(at, end, out)) return std::nullopt;
    }
    return static_cast<std::size_t>(out - first);
}

const LetterSteps kLetterSteps = ProcessorLetterSteps();

bool EndsRun(Byte c, char stop) { return c == Byte(stop) || c == '"' || c == '\r' || c == '\n'; }

// Convert into CP866, but over the text of a CSV file up to the first `stop`, double quote or line
// break, and giving up once the text outgrows `most`.
template <bool kUtf8>
std::optional<ConvertedRun> ConvertRun(std::string_view text, char stop, std::size_t most,
                                       char* const first) {
    const auto* const begin = reinterpret_cast<const Byte*>(text.data());
    const auto* const end = begin + text.size();
    const auto* at = begin;
    char* out = first;
    const std::uint64_t stops = Repeated(stop);
#if defined(__SSE2__)
    // Sixteen bytes told apart at once where the processor can: far fewer steps than eight
    // at a time with the four stops to look for.
    const __m128i stopBytes = _mm_set1_epi8(stop);
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i newlines = _mm_set1_epi8('\n');
    const __m128i zeros = _mm_setzero_si128();
#endif
    while (static_cast<std::size_t>(out - first) <= most) {
        // Words of ASCII and Russian letters, most of a value, sixteen bytes a step; what
        // they stop at is taken below.
        at = ConvertLetterChunks(kLetterSteps, at, end, stop, kUtf8, out, first + most);
        if (static_cast<std::size_t>(out - first) > most) break;
        if (at == end || EndsRun(*at, stop)) {
            return ConvertedRun{static_cast<std::size_t>(at - begin),
                                static_cast<std::size_t>(out - first)};
        }
#if defined(__SSE2__)
        if (end - at >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, stopBytes), _mm_cmpeq_epi8(bytes, quotes)),
                _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, returns), _mm_cmpeq_epi8(bytes, newlines)),
                    _mm_cmpeq_epi8(bytes, zeros)));
            // The sign bits are those of the bytes past ASCII.
            const auto marks =
                static_cast<unsigned>(_mm_movemask_epi8(special) | _mm_movemask_epi8(bytes)) |
                0x10000u;
            const auto plain = static_cast<std::size_t>(std::countr_zero(marks));
            if (plain > 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
                at += plain;
                out += plain;
                continue;
            }
            if constexpr (kUtf8) {
                std::uint64_t word = 0;
                std::memcpy(&word, at, sizeof word);
                const std::size_t pairs = ConvertPairs<Target::kCp866>(word, at, out);
                // A long word goes on in the next eight.
                if (pairs == 4) {
                    std::memcpy(&word, at, sizeof word);
                    ConvertPairs<Target::kCp866>(word, at, out);
                }
                if (pairs > 0) continue;
            }
        } else
#endif
            if constexpr (std::endian::native == std::endian::little) {
            if (end - at >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, at, sizeof word);
                const std::uint64_t special =
                    NotPlainAscii(word) | Matches(word, stops) | Matches(word, Repeated('"')) |
                    Matches(word, Repeated('\r')) | Matches(word, Repeated('\n'));
                if (TakePlainOrPairs<kUtf8, Target::kCp866>(word, special, at, out)) continue;
            }
        }
        if (at == end || EndsRun(*at, stop)) {
            return ConvertedRun{static_cast<std::size_t>(at - begin),
                                static_cast<std::size_t>(out - first)};
        }
        if (!ConvertCharacter<kUtf8, Target::kCp866>(at, end, out)) return std::nullopt;
    }
    if (static_cast<std::size_t>(out - first) > most || (at != end && !EndsRun(*at, stop))) {
        return std::nullopt;
    }
    return ConvertedRun{static_cast<std::size_t>(at - begin),
                        static_cast<std::size_t>(out - first)};
}

}  // namespace

bool ConvertCleanly(std::string_view value, bool utf8, std::size_t most, std::string& scratch,
                    std::string& cp1251) {
    // The room only grows, so it is cleared only when it does.
    const std::size_t room = ConvertedRoom(value.size(), utf8);
    if (scratch.size() < room) scratch.resize(room);
    const std::optional<std::size_t> length =
        utf8 ? Convert<true, Target::kCp1251>(value, scratch.data())
             : Convert<false, Target::kCp1251>(value, scratch.data());
    if (!length || *length > most) return false;
    cp1251.assign(scratch.data(), *length);
    return true;
}

std::optional<std::size_t> ConvertToRecord(std::string_view value, bool utf8, char* out) {
    return utf8 ? Convert<true, Target::kCp866>(value, out)
                : Convert<false, Target::kCp866>(value, out);
}

std::optional<ConvertedRun> ConvertRunToRecord(std::string_view text, bool utf8, char stop,
                                               std::size_t most, char* out) {
    return utf8 ? ConvertRun<true>(text, stop, most, out)
                : ConvertRun<false>(text, stop, most, out);
}

}  // namespace pko
