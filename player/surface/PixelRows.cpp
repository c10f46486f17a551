#include "PixelRows.h"

#include <algorithm>
#include <cstring>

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

// Blends byte by byte in 16-bit lanes: x = o*a + u*(255-a) is at most 255*255,
// and (x + 128 + ((x + 128) >> 8)) >> 8 is x / 255 rounded to nearest for every
// such x, so the result is exact without a division. Kept free of aliasing so
// the compiler can use whole vector registers.
void blendBytes(uchar *__restrict dst, const uchar *__restrict under, const uchar *__restrict over,
                int count, quint16 a) {
    const quint16 ia = static_cast<quint16>(255 - a);
    for (int i = 0; i < count; ++i) {
        const quint16 t = static_cast<quint16>(over[i] * a + under[i] * ia + 128);
        dst[i] = static_cast<uchar>((t + (t >> 8)) >> 8);
    }
}

// The in-place form: dst is also the lower layer.
void blendBytesInPlace(uchar *__restrict dst, const uchar *__restrict over, int count, quint16 a) {
    const quint16 ia = static_cast<quint16>(255 - a);
    for (int i = 0; i < count; ++i) {
        const quint16 t = static_cast<quint16>(over[i] * a + dst[i] * ia + 128);
        dst[i] = static_cast<uchar>((t + (t >> 8)) >> 8);
    }
}

} // namespace

void blendRow(quint32 *dst, const quint32 *under, const quint32 *over, int n, int alpha) {
    if (n <= 0)
        return;
    if (alpha >= 255) {
        std::memcpy(dst, over, static_cast<size_t>(n) * 4);
        return;
    }
    if (alpha <= 0) {
        if (dst != under)
            std::memcpy(dst, under, static_cast<size_t>(n) * 4);
        return;
    }
    const auto a = static_cast<quint16>(alpha);
    if (dst == under)
        blendBytesInPlace(reinterpret_cast<uchar *>(dst), reinterpret_cast<const uchar *>(over),
                          n * 4, a);
    else
        blendBytes(reinterpret_cast<uchar *>(dst), reinterpret_cast<const uchar *>(under),
                   reinterpret_cast<const uchar *>(over), n * 4, a);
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
