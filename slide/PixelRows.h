#pragma once

#include <slide/slide_export.h>

#include <QtGlobal>

// Row kernels behind the surface's block transfer and blending. Pixels are
// 32-bit 0xffRRGGBB; every kernel works on n pixels of one row and is written
// so the compiler vectorises it (no per-pixel branches or calls).
namespace picbook::pixelrows {

// dst[i] = dst[i] & src[i]. The rows must not overlap.
SLIDE_EXPORT void andRow(quint32 *dst, const quint32 *src, int n);
// dst[i] = dst[i] | src[i]. The rows must not overlap.
SLIDE_EXPORT void orRow(quint32 *dst, const quint32 *src, int n);
// dst[i] = under[i] + (over[i] - under[i]) * alpha / 255 per byte, rounded to
// nearest; alpha 0..255. dst may be under (in place) but must not overlap over.
SLIDE_EXPORT void blendRow(quint32 *dst, const quint32 *under, const quint32 *over, int n,
                           int alpha);
// Blends of several spans of one row, each with its own alpha, in one call:
// for each span, blendRow(dst + x, under + x, over + x, n, alpha).
struct SLIDE_EXPORT RowSpan {
    int x = 0;
    int n = 0;
    int alpha = 0;
};
SLIDE_EXPORT void blendSpans(quint32 *dst, const quint32 *under, const quint32 *over,
                             const RowSpan *spans, int count);
// dst[i] = src[index[i]]: the nearest-pixel sampling of a stretched row.
SLIDE_EXPORT void gatherRow(quint32 *dst, const quint32 *src, const int *index, int n);
// Fills n pixels with one value.
SLIDE_EXPORT void fillRow(quint32 *dst, quint32 value, int n);

} // namespace picbook::pixelrows
