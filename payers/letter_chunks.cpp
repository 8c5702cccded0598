#include "payers/letter_chunks.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace pko {

#if defined(__SSE2__)
namespace {

using Byte = unsigned char;

// The bytes that end a run of a value, by bit: `stop`, a double quote, CR, LF and NUL.
[[gnu::always_inline]] inline unsigned StopsOf(__m128i bytes, __m128i stop) {
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, stop), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
                     _mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

[[gnu::always_inline]] inline __m128i Is(__m128i bytes, int byte) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(byte)));
}

// Bytes in first..last (both at most 0xBF, `shifted` being the bytes less 0x80, signed).
[[gnu::always_inline]] inline __m128i Within(__m128i shifted, int first, int last) {
    return _mm_and_si128(_mm_cmpgt_epi8(shifted, _mm_set1_epi8(static_cast<char>(first - 0x81))),
                         _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(last - 0x7F)), shifted));
}

// The bytes of a mask before the first that is not taken, among sixteen.
unsigned TakenCount(unsigned taken) { return static_cast<unsigned>(std::countr_one(taken)); }

// Windows-1251: one byte a letter, so the sixteen bytes convert in place.
const Byte* ConvertWindows1251(const Byte* at, const Byte* end, char stop, char*& written,
                               const char* last) {
    // A copy: the bytes stored through a pointer held by reference could be the pointer.
    char* out = written;
    const __m128i stopByte = _mm_set1_epi8(stop);
    while (end - at >= 16 && out <= last) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i shifted = _mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80)));
        // А..я are 0xC0..0xFF; in CP866 А..п are 0x80..0xAF and р..я 0xE0..0xEF.
        const __m128i letters = _mm_cmpgt_epi8(shifted, _mm_set1_epi8(0x3F));
        const __m128i fromP = _mm_cmpgt_epi8(shifted, _mm_set1_epi8(0x6F));
        const __m128i upperYo = Is(bytes, 0xA8);
        const __m128i lowerYo = Is(bytes, 0xB8);
        const __m128i shift = _mm_or_si128(_mm_and_si128(letters, _mm_set1_epi8(-0x40)),
                                           _mm_and_si128(fromP, _mm_set1_epi8(0x30)));
        __m128i converted = _mm_add_epi8(bytes, shift);
        converted = _mm_or_si128(
            _mm_andnot_si128(_mm_or_si128(upperYo, lowerYo), converted),
            _mm_or_si128(_mm_and_si128(upperYo, _mm_set1_epi8(static_cast<char>(0xF0))),
                         _mm_and_si128(lowerYo, _mm_set1_epi8(static_cast<char>(0xF1)))));
        const unsigned ascii = ~static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
        const unsigned taken = (ascii & ~StopsOf(bytes, stopByte)) |
                               static_cast<unsigned>(_mm_movemask_epi8(
                                   _mm_or_si128(letters, _mm_or_si128(upperYo, lowerYo))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), converted);
        const unsigned count = TakenCount(taken);
        at += count;
        out += count;
        if (count < 16) break;
    }
    written = out;
    return at;
}

// For each eight bits, the places of the bytes they keep, in order, and how many there are:
// the second byte of each UTF-8 letter is dropped from what is written.
struct Kept {
    std::array<Byte, 8> places{};
    Byte count = 0;
};
constexpr std::array<Kept, 256> kKept = [] {
    std::array<Kept, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        Kept& kept = table[bits];
        for (Byte place = 0; place < 8; ++place) {
            if ((bits >> place & 1u) != 0) kept.places[kept.count++] = place;
        }
        // Past the kept ones, bytes of no matter: a place with the high bit writes a zero.
        for (unsigned rest = kept.count; rest < 8; ++rest) kept.places[rest] = 0x80;
    }
    return table;
}();

// UTF-8: a letter is two bytes, its first 0xD0 or 0xD1; the letter's byte is made at the
// first, and the second dropped as the bytes are written.
// Made twice: with the processor's three-operand (AVX) forms where it has them, which spare
// most of the copies between registers, and with SSSE3 alone.
[[gnu::always_inline, gnu::target("ssse3")]] inline const Byte* ConvertUtf8(
    const Byte* at, const Byte* end, char stop, char*& written, const char* last) {
    char* out = written;
    const __m128i stopByte = _mm_set1_epi8(stop);
    // Seventeen bytes read a step: the sixteen and the second byte of a letter that starts last.
    while (end - at >= 17 && out <= last) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i nextShifted = _mm_xor_si128(next, _mm_set1_epi8(static_cast<char>(0x80)));
        const __m128i d0 = Is(bytes, 0xD0);
        const __m128i d1 = Is(bytes, 0xD1);
        // А..п: D0 90..BF, 0x80..0xAF in CP866; р..я: D1 80..8F, 0xE0..0xEF.
        const __m128i toP = _mm_and_si128(d0, Within(nextShifted, 0x90, 0xBF));
        const __m128i fromR = _mm_and_si128(d1, Within(nextShifted, 0x80, 0x8F));
        const __m128i upperYo = _mm_and_si128(d0, Is(next, 0x81));
        const __m128i lowerYo = _mm_and_si128(d1, Is(next, 0x91));
        const __m128i yo = _mm_or_si128(upperYo, lowerYo);
        const __m128i firsts = _mm_or_si128(_mm_or_si128(toP, fromR), yo);
        __m128i letters =
            _mm_add_epi8(next, _mm_or_si128(_mm_and_si128(toP, _mm_set1_epi8(-0x10)),
                                            _mm_and_si128(fromR, _mm_set1_epi8(0x60))));
        letters = _mm_or_si128(
            _mm_andnot_si128(yo, letters),
            _mm_or_si128(_mm_and_si128(upperYo, _mm_set1_epi8(static_cast<char>(0xF0))),
                         _mm_and_si128(lowerYo, _mm_set1_epi8(static_cast<char>(0xF1)))));
        const __m128i converted =
            _mm_or_si128(_mm_andnot_si128(firsts, bytes), _mm_and_si128(firsts, letters));

        const unsigned ascii = ~static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
        const auto first = static_cast<unsigned>(_mm_movemask_epi8(firsts));
        const unsigned taken = ((ascii & ~StopsOf(bytes, stopByte)) | first | first << 1) & 0xFFFFu;
        unsigned count = TakenCount(taken);
        // A letter whose second byte is past the sixteen is left to the next step.
        if (count == 16 && (first & 0x8000u) != 0) count = 15;
        const unsigned kept = (ascii | first) & ((1u << count) - 1u);

        const Kept& low = kKept[kept & 0xFFu];
        const Kept& high = kKept[kept >> 8];
        const __m128i lowPlaces =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(low.places.data()));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(converted, lowPlaces));
        out += low.count;
        const __m128i highPlaces =
            _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(high.places.data())),
                         _mm_set1_epi8(8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(converted, highPlaces));
        out += high.count;
        at += count;
        if (count < 15) break;
    }
    written = out;
    return at;
}

[[gnu::target("avx")]] const Byte* ConvertUtf8Avx(const Byte* at, const Byte* end, char stop,
                                                  char*& written, const char* last) {
    return ConvertUtf8(at, end, stop, written, last);
}

[[gnu::target("ssse3")]] const Byte* ConvertUtf8Ssse3(const Byte* at, const Byte* end, char stop,
                                                      char*& written, const char* last) {
    return ConvertUtf8(at, end, stop, written, last);
}

enum class Utf8Steps : std::uint8_t { kNone, kSsse3, kAvx };

Utf8Steps ProcessorSteps() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx") != 0) return Utf8Steps::kAvx;
    if (__builtin_cpu_supports("ssse3") != 0) return Utf8Steps::kSsse3;
    return Utf8Steps::kNone;
}

const Utf8Steps kUtf8Steps = ProcessorSteps();

}  // namespace

const unsigned char* ConvertLetterChunks(const unsigned char* at, const unsigned char* end,
                                         char stop, bool utf8, char*& out, const char* last) {
    if (!utf8) return ConvertWindows1251(at, end, stop, out, last);
    switch (kUtf8Steps) {
        case Utf8Steps::kAvx:
            return ConvertUtf8Avx(at, end, stop, out, last);
        case Utf8Steps::kSsse3:
            return ConvertUtf8Ssse3(at, end, stop, out, last);
        case Utf8Steps::kNone:
            break;
    }
    return at;
}

#else

const unsigned char* ConvertLetterChunks(const unsigned char* at, const unsigned char*, char, bool,
                                         char*&, const char*) {
    return at;
}

#endif

}  // namespace pko
