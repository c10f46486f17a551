/*
 * Draws one iris or clock step by rasterising the four shapes (masks A and B, now and before) row
 * by row with ShapeRows. Each row is cut at every run end, so every span between cuts has constant
 * masks. For each span it compares the pixel outcome of the current masks with the previous one
 * and writes only spans whose outcome changed. Neighbouring spans with the same outcome are joined
 * into one single-row bitBlt. The black box is cleared lazily, and m_blackReady keeps it cleared
 * across later calls on the same painter.
 */
#include "WipeMaskPainter.h"

#include "WipeShapeRows.h"
#include <slide/Surface.h>

#include <algorithm>
#include <array>

namespace picbook {

QRect WipeMaskPainter::paint(Surface &dest, const Surface &scr, Surface &black,
                             const WipeMasks &before, const WipeMasks &now) {
    const int width = dest.image().width();
    const int height = dest.image().height();
    const ShapeRows aNow(now.a, width, height), bNow(now.b, width, height);
    const ShapeRows aBefore(before.a, width, height), bBefore(before.b, width, height);
    QRect changed;

    auto flush = [&](MaskOp op, int y, int lo, int hi) {
        if (op == MaskOp::Keep || hi <= lo)
            return;
        const int n = hi - lo;
        switch (op) {
        case MaskOp::Paint:
            Surface::bitBlt(dest, lo, y, n, 1, scr, lo, y, RasterOp::SrcPaint);
            break;
        case MaskOp::Copy:
            Surface::bitBlt(dest, lo, y, n, 1, scr, lo, y, RasterOp::SrcCopy);
            break;
        default:
            // m_blackReady is a member, so the black box is cleared at most once per painter, not
            // once per step.
            if (!m_blackReady) {
                black.clearPicture();
                black.setBackColor(0);
                m_blackReady = true;
            }
            Surface::bitBlt(dest, lo, y, n, 1, black, lo, y, RasterOp::SrcCopy);
            break;
        }
        // changed grows to the bounding rectangle of every span written during this call.
        changed |= QRect(lo, y, n, 1);
    };

    for (int y = 0; y < height; ++y) {
        const std::array<RowCover, 4> covers = {aNow.row(y), bNow.row(y), aBefore.row(y),
                                                bBefore.row(y)};
        // Between two consecutive run ends every mask is constant along the row.
        std::array<int, 2 + 4 * 2 * 2> cuts{};
        // The two row ends, plus at most two runs per shape for four shapes, each run giving two
        // ends: 2 + 4 * 2 * 2 = 18 slots.
        int n = 0;
        cuts[static_cast<size_t>(n++)] = 0;
        cuts[static_cast<size_t>(n++)] = width;
        for (const RowCover &c : covers)
            for (int k = 0; k < c.count; ++k) {
                cuts[static_cast<size_t>(n++)] =
                    std::clamp(c.runs[static_cast<size_t>(k)].lo, 0, width);
                cuts[static_cast<size_t>(n++)] =
                    std::clamp(c.runs[static_cast<size_t>(k)].hi, 0, width);
            }
        // Duplicate cuts remain after sorting and produce empty spans, which the test below skips.
        std::sort(cuts.begin(), cuts.begin() + n);
        MaskOp current = MaskOp::Keep;
        int start = 0;
        for (int j = 0; j + 1 < n; ++j) {
            const int x = cuts[static_cast<size_t>(j)];
            if (x >= cuts[static_cast<size_t>(j) + 1])
                continue;
            // A mask pixel is white when the pixel lies inside a white shape or outside a black
            // one. For example, a point inside a black-shape mask A gives aWhite false.
            const MaskOp opNow = maskOp(covers[0].contains(x) == now.aWhiteShape,
                                        covers[1].contains(x) == now.bWhiteShape);
            const MaskOp opBefore = maskOp(covers[2].contains(x) == before.aWhiteShape,
                                           covers[3].contains(x) == before.bWhiteShape);
            // Same masks as last step: the pipeline would leave the pixels as they are.
            const MaskOp op = opNow == opBefore ? MaskOp::Keep : opNow;
            // A flush happens only when the outcome changes, so a run of spans with the same op
            // becomes one transfer ending at the new cut x.
            if (op != current) {
                flush(current, y, start, x);
                current = op;
                start = x;
            }
        }
        // The last open span always ends at the row's right edge.
        flush(current, y, start, width);
    }
    return changed;
}

} // namespace picbook
