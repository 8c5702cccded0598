#include "payers/letter_chunks.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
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

// The first `count` bits, count at most 64.
std::uint64_t LowBits(unsigned count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Sixty-four bytes a step, most values in one: the bytes told apart in mask registers, the
// second bytes of the letters dropped by one compress; each step writes all 64.
[[gnu::target("avx512f,avx512bw,avx512vbmi2,bmi,popcnt")]] const Byte* ConvertUtf8Avx512(
    const Byte* at, const Byte* end, char stop, char*& written, const char* last) {
    char* out = written;
    const __m512i stopByte = _mm512_set1_epi8(stop);
    while (end - at >= 65 && out <= last) {
        const __m512i bytes = _mm512_loadu_si512(at);
        const __m512i next = _mm512_loadu_si512(at + 1);
        const __mmask64 stops = _mm512_cmpeq_epi8_mask(bytes, stopByte) |
                                _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('"')) |
                                _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r')) |
                                _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n')) |
                                _mm512_testn_epi8_mask(bytes, bytes);
        const __mmask64 ascii = ~_mm512_movepi8_mask(bytes);
        const __mmask64 d0 =
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xD0)));
        const __mmask64 d1 =
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xD1)));
        // А..п: D0 90..BF, 0x80..0xAF in CP866; р..я: D1 80..8F, 0xE0..0xEF.
        const __mmask64 toP = _mm512_mask_cmple_epu8_mask(
            d0, _mm512_sub_epi8(next, _mm512_set1_epi8(static_cast<char>(0x90))),
            _mm512_set1_epi8(0x2F));
        const __mmask64 fromR = _mm512_mask_cmple_epu8_mask(
            d1, _mm512_sub_epi8(next, _mm512_set1_epi8(static_cast<char>(0x80))),
            _mm512_set1_epi8(0x0F));
        const __mmask64 upperYo =
            _mm512_mask_cmpeq_epi8_mask(d0, next, _mm512_set1_epi8(static_cast<char>(0x81)));
        const __mmask64 lowerYo =
            _mm512_mask_cmpeq_epi8_mask(d1, next, _mm512_set1_epi8(static_cast<char>(0x91)));
        const __mmask64 firsts = toP | fromR | upperYo | lowerYo;
        __m512i converted = _mm512_mask_add_epi8(bytes, toP, next, _mm512_set1_epi8(-0x10));
        converted = _mm512_mask_add_epi8(converted, fromR, next, _mm512_set1_epi8(0x60));
        converted =
            _mm512_mask_mov_epi8(converted, upperYo, _mm512_set1_epi8(static_cast<char>(0xF0)));
        converted =
            _mm512_mask_mov_epi8(converted, lowerYo, _mm512_set1_epi8(static_cast<char>(0xF1)));

        const std::uint64_t taken = (ascii & ~stops) | firsts | firsts << 1;
        auto count = static_cast<unsigned>(std::countr_one(taken));
        // A letter whose second byte is past the 64 is left to the next step.
        if (count == 64 && (firsts >> 63) != 0) count = 63;
        const std::uint64_t kept = (ascii | firsts) & LowBits(count);
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, converted));
        out += std::popcount(kept);
        at += count;
        if (count < 63) {
            written = out;
            return at;
        }
    }
    written = out;
    // The rest, shorter than a step, sixteen bytes at a time.
    return ConvertUtf8Avx(at, end, stop, written, last);
}

}  // namespace

LetterSteps ProcessorLetterSteps() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vbmi2") != 0) {
        return LetterSteps::kAvx512;
    }
    if (__builtin_cpu_supports("avx") != 0) return LetterSteps::kAvx;
    if (__builtin_cpu_supports("ssse3") != 0) return LetterSteps::kSsse3;
    return LetterSteps::kNone;
}

const unsigned char* ConvertLetterChunks(LetterSteps steps, const unsigned char* at,
                                         const unsigned char* end, char stop, bool utf8, char*& out,
                                         const char* last) {
    if (!utf8) return ConvertWindows1251(at, end, stop, out, last);
    switch (steps) {
        case LetterSteps::kAvx512:
            return ConvertUtf8Avx512(at, end, stop, out, last);
        case LetterSteps::kAvx:
            return ConvertUtf8Avx(at, end, stop, out, last);
        case LetterSteps::kSsse3:
            return ConvertUtf8Ssse3(at, end, stop, out, last);
        case LetterSteps::kNone:
            break;
    }
    return at;
}

#else

LetterSteps ProcessorLetterSteps() { return LetterSteps::kNone; }

const unsigned char* ConvertLetterChunks(LetterSteps, const unsigned char* at, const unsigned char*,
                                         char, bool, char*&, const char*) {
    return at;
}

#endif

}  // namespace pko
