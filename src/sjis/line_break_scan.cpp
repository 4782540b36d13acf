// Sixteen bytes at a time with SSE2, then eight at a time in a machine word
// for the rest (and everywhere on machines without SSE2): lines are often
// shorter than a vector, and loading a large file is mostly this scan.
#include "sjis/line_break_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabulo::sjis {
namespace {

constexpr char kEofByte = '\x1A';

template <bool kWithEof>
std::size_t scan(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    [[maybe_unused]] const __m128i eof = _mm_set1_epi8(kEofByte);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        if constexpr (kWithEof) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, eof));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        // A borrow can mark a byte above a real hit, never one below it, so
        // the lowest mark is exact.
        std::uint64_t hits = zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
        if constexpr (kWithEof) hits |= zeroBytes(word ^ (kOnes * static_cast<unsigned char>(kEofByte)));
        if (hits) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
            break;
        }
    }
    for (; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n' || (kWithEof && p[i] == kEofByte)) return i;
    }
    return n;
}

}  // namespace

std::size_t findLineBreak(const char* p, std::size_t n) {
    return scan<false>(p, n);
}

std::size_t findLineBreakOrEof(const char* p, std::size_t n) {
    return scan<true>(p, n);
}

}  // namespace tabulo::sjis
