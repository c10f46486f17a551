#include "PixelRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace picbook::pixelrows {

void andRow(quint32 *__restrict dst, const quint32 *__restrict src, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] &= src[i];
}

void orRow(quint32 *__restrict dst, const quint32 *__restrict src, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] |= src[i];
}

namespace {

// Blending works byte by byte in 16-bit lanes: x = o*a + u*(255-a) is at most
// 255*255, and for t = x + 128 both (t + (t >> 8)) >> 8 and (t * 257) >> 16
// are x / 255 rounded to nearest, so the result is exact without a division.

#if defined(__SSE2__)
// One block of 16 bytes, widened to 16-bit lanes in two halves, blended,
// rounded and packed back. Inlined into both loops below, so inside the AVX2
// loop it is encoded as AVX too (mixing the encodings stalls the processor).
__attribute__((always_inline)) inline __m128i blendBlock(__m128i u, __m128i o, __m128i alpha,
                                                         __m128i inverse) {
    const __m128i half = _mm_set1_epi16(128);
    const __m128i by257 = _mm_set1_epi16(257);
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(o, zero), alpha),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), inverse));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(o, zero), alpha),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), inverse));
    lo = _mm_mulhi_epu16(_mm_add_epi16(lo, half), by257);
    hi = _mm_mulhi_epu16(_mm_add_epi16(hi, half), by257);
    return _mm_packus_epi16(lo, hi);
}

// Blocks of 16 bytes from i on, then the plain loop for the rest. dst may be
// under: a block is loaded before it is stored.
__attribute__((always_inline)) inline void
blendTail(uchar *dst, const uchar *under, const uchar *over, int i, int count, quint16 a) {
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - a));
    for (; i + 16 <= count; i += 16) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(under + i));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i *>(over + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), blendBlock(u, o, alpha, inverse));
    }
    const quint16 ia = static_cast<quint16>(255 - a);
    for (; i < count; ++i) {
        const quint16 t = static_cast<quint16>(over[i] * a + under[i] * ia + 128);
        dst[i] = static_cast<uchar>((t + (t >> 8)) >> 8);
    }
}

// The ends of the alpha range are plain copies; true when the span is done.
__attribute__((always_inline)) inline bool copiedOrEmpty(quint32 *dst, const quint32 *under,
                                                         const quint32 *over, const RowSpan &span) {
    if (span.n <= 0)
        return true;
    if (span.alpha >= 255) {
        std::memcpy(dst + span.x, over + span.x, static_cast<size_t>(span.n) * 4);
        return true;
    }
    if (span.alpha <= 0) {
        std::memmove(dst + span.x, under + span.x, static_cast<size_t>(span.n) * 4);
        return true;
    }
    return false;
}

__attribute__((always_inline)) inline uchar *bytesAt(quint32 *row, int x) {
    return reinterpret_cast<uchar *>(row + x);
}
__attribute__((always_inline)) inline const uchar *bytesAt(const quint32 *row, int x) {
    return reinterpret_cast<const uchar *>(row + x);
}

// SSE2 is part of every x86-64 processor, so this needs no run-time check.
void blendSpansSse2(quint32 *dst, const quint32 *under, const quint32 *over, const RowSpan *spans,
                    int count) {
    for (const RowSpan *span = spans; span != spans + count; ++span)
        if (!copiedOrEmpty(dst, under, over, *span))
            blendTail(bytesAt(dst, span->x), bytesAt(under, span->x), bytesAt(over, span->x), 0,
                      span->n * 4, static_cast<quint16>(span->alpha));
}

// Twice the width where the processor has AVX2, chosen at run time so the
// program still runs on any x86-64 machine. The 256-bit unpack and pack work
// within each 128-bit half, so the bytes come back in order.
__attribute__((target("avx2"), always_inline)) inline void
blendBytesAvx2(uchar *dst, const uchar *under, const uchar *over, int count, quint16 a) {
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(a));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i by257 = _mm256_set1_epi16(257);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(under + i));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(over + i));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(o, zero), alpha),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(u, zero), inverse));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(o, zero), alpha),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(u, zero), inverse));
        lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, half), by257);
        hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, half), by257);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    blendTail(dst, under, over, i, count, a);
}

__attribute__((target("avx2"))) void blendSpansAvx2(quint32 *dst, const quint32 *under,
                                                    const quint32 *over, const RowSpan *spans,
                                                    int count) {
    for (const RowSpan *span = spans; span != spans + count; ++span)
        if (!copiedOrEmpty(dst, under, over, *span))
            blendBytesAvx2(bytesAt(dst, span->x), bytesAt(under, span->x), bytesAt(over, span->x),
                           span->n * 4, static_cast<quint16>(span->alpha));
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#else
void blendBytesPlain(uchar *dst, const uchar *under, const uchar *over, int count, quint16 a) {
    const quint16 ia = static_cast<quint16>(255 - a);
    for (int i = 0; i < count; ++i) {
        const quint16 t = static_cast<quint16>(over[i] * a + under[i] * ia + 128);
        dst[i] = static_cast<uchar>((t + (t >> 8)) >> 8);
    }
}

void blendSpansPlain(quint32 *dst, const quint32 *under, const quint32 *over, const RowSpan *spans,
                     int count) {
    for (const RowSpan *span = spans; span != spans + count; ++span)
        if (!copiedOrEmpty(dst, under, over, *span))
            blendBytesPlain(bytesAt(dst, span->x), bytesAt(under, span->x), bytesAt(over, span->x),
                            span->n * 4, static_cast<quint16>(span->alpha));
}
#endif

} // namespace

void blendSpans(quint32 *dst, const quint32 *under, const quint32 *over, const RowSpan *spans,
                int count) {
#if defined(__SSE2__)
    if (kHasAvx2)
        blendSpansAvx2(dst, under, over, spans, count);
    else
        blendSpansSse2(dst, under, over, spans, count);
#else
    blendSpansPlain(dst, under, over, spans, count);
#endif
}

void blendRow(quint32 *dst, const quint32 *under, const quint32 *over, int n, int alpha) {
    const RowSpan span{0, n, alpha};
    blendSpans(dst, under, over, &span, 1);
}

void gatherRow(quint32 *__restrict dst, const quint32 *__restrict src, const int *__restrict index,
               int n) {
    for (int i = 0; i < n; ++i)
        dst[i] = src[index[i]];
}

void fillRow(quint32 *dst, quint32 value, int n) {
    if (n > 0)
        std::fill_n(dst, n, value);
}

} // namespace picbook::pixelrows
