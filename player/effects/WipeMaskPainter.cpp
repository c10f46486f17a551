#include "WipeMaskPainter.h"

#include "Surface.h"
#include "WipeMaskRegion.h"

namespace picbook {

QRect WipeMaskPainter::paint(Surface &dest, const Surface &scr, Surface &black,
                             const WipeMasks &before, const WipeMasks &now) {
    const int width = dest.image().width();
    const int height = dest.image().height();
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const MaskChangeRegion region(width, height, before, now);
    const ShapeTest aNow(now.a), bNow(now.b), aBefore(before.a), bBefore(before.b);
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
            if (!m_blackReady) {
                black.clearPicture();
                black.setBackColor(0);
                m_blackReady = true;
            }
            Surface::bitBlt(dest, lo, y, n, 1, black, lo, y, RasterOp::SrcCopy);
            break;
        }
        changed |= QRect(lo, y, n, 1);
    };

    for (int y = 0; y < height; ++y) {
        const double py = cy - (y + 0.5);
        for (const ColumnRun &run : region.row(y)) {
            MaskOp current = MaskOp::Keep;
            int start = run.lo;
            for (int x = run.lo; x < run.hi; ++x) {
                const MaskPoint p{x + 0.5 - cx, py};
                const MaskOp opNow = maskOp(aNow.contains(p) == now.aWhiteShape,
                                            bNow.contains(p) == now.bWhiteShape);
                const MaskOp opBefore = maskOp(aBefore.contains(p) == before.aWhiteShape,
                                               bBefore.contains(p) == before.bWhiteShape);
                // Same masks as last step: the pipeline would leave the pixel as it is.
                const MaskOp op = opNow == opBefore ? MaskOp::Keep : opNow;
                if (op != current) {
                    flush(current, y, start, x);
                    current = op;
                    start = x;
                }
            }
            flush(current, y, start, run.hi);
        }
    }
    return changed;
}

} // namespace picbook
