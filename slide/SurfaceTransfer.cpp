#include "Surface.h"

#include "PixelRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace picbook {

namespace {

// Scratch rows reused from call to call, so transfers never allocate once
// the largest row has been seen.
std::vector<quint32> &scratchRow(int n) {
    thread_local std::vector<quint32> row;
    if (row.size() < static_cast<size_t>(n))
        row.resize(static_cast<size_t>(n));
    return row;
}

std::vector<int> &scratchIndex(int n) {
    thread_local std::vector<int> index;
    if (index.size() < static_cast<size_t>(n))
        index.resize(static_cast<size_t>(n));
    return index;
}

quint32 *rowOf(uchar *bits, qsizetype stride, int y) {
    return reinterpret_cast<quint32 *>(bits + stride * y);
}

const quint32 *rowOf(const uchar *bits, qsizetype stride, int y) {
    return reinterpret_cast<const quint32 *>(bits + stride * y);
}

// Shrinks a transfer so that it lies inside both images; false when nothing
// is left. 64-bit arithmetic keeps absurd coordinates from wrapping.
bool clipTransfer(long long &dx, long long &dy, long long &w, long long &h, long long &sx,
                  long long &sy, QSize destSize, QSize srcSize) {
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, srcSize.width() - sx, destSize.width() - dx});
    h = std::min({h, srcSize.height() - sy, destSize.height() - dy});
    return w > 0 && h > 0;
}

bool knownOp(RasterOp op) {
    return op == RasterOp::SrcCopy || op == RasterOp::SrcAnd || op == RasterOp::SrcPaint;
}

} // namespace

bool Surface::bitBlt(Surface &dest, int dx, int dy, int w, int h, const Surface &src, int sx,
                     int sy, RasterOp op) {
    if (!knownOp(op))
        return false;
    if (dest.m_image.isNull() || src.m_image.isNull())
        return true;
    long long cdx = dx, cdy = dy, cw = w, ch = h, csx = sx, csy = sy;
    if (!clipTransfer(cdx, cdy, cw, ch, csx, csy, dest.m_image.size(), src.m_image.size()))
        return true;
    const int x0 = static_cast<int>(cdx), y0 = static_cast<int>(cdy);
    const int sx0 = static_cast<int>(csx), sy0 = static_cast<int>(csy);
    const int n = static_cast<int>(cw), rows = static_cast<int>(ch);

    // Detach the destination first: when both are one image, the source
    // pointer taken afterwards is the same buffer.
    uchar *dbits = dest.m_image.bits();
    const uchar *sbits = src.m_image.constBits();
    const qsizetype dstride = dest.m_image.bytesPerLine();
    const qsizetype sstride = src.m_image.bytesPerLine();
    const bool sameBuffer = dbits == sbits;
    // Overlapping rows of one buffer: walk upwards when moving down so no
    // source row is overwritten before it is read.
    const bool bottomUp = sameBuffer && y0 > sy0;
    const bool rowOverlap = sameBuffer && y0 == sy0 && std::abs(x0 - sx0) < n;

    for (int k = 0; k < rows; ++k) {
        const int r = bottomUp ? rows - 1 - k : k;
        quint32 *d = rowOf(dbits, dstride, y0 + r) + x0;
        const quint32 *s = rowOf(sbits, sstride, sy0 + r) + sx0;
        if (op == RasterOp::SrcCopy) {
            std::memmove(d, s, static_cast<size_t>(n) * 4);
            continue;
        }
        if (rowOverlap) {
            quint32 *tmp = scratchRow(n).data();
            std::memcpy(tmp, s, static_cast<size_t>(n) * 4);
            s = tmp;
        }
        if (op == RasterOp::SrcAnd)
            pixelrows::andRow(d, s, n);
        else
            pixelrows::orRow(d, s, n);
    }
    return true;
}

bool Surface::alphaBlend(Surface &dest, const QRect &destRect, const Surface &src,
                         const QRect &srcRect, int alpha) {
    if (alpha < 0 || alpha > 255 || destRect.width() < 0 || destRect.height() < 0 ||
        srcRect.width() < 0 || srcRect.height() < 0)
        return false;
    if (destRect.isEmpty() || srcRect.isEmpty())
        return true;
    if (!src.m_image.rect().contains(srcRect))
        return false;
    if (dest.m_image.isNull())
        return true;
    const QRect clipped = destRect.intersected(dest.m_image.rect());
    if (clipped.isEmpty())
        return true;

    // A blend of a surface onto itself reads a copy, as if through a buffer.
    QImage ownCopy;
    if (&dest == &src)
        ownCopy = src.m_image.copy(srcRect);
    const QImage &source = ownCopy.isNull() ? src.m_image : ownCopy;
    const QPoint sOrigin = ownCopy.isNull() ? srcRect.topLeft() : QPoint(0, 0);

    uchar *dbits = dest.m_image.bits();
    const uchar *sbits = source.constBits();
    const qsizetype dstride = dest.m_image.bytesPerLine();
    const qsizetype sstride = source.bytesPerLine();
    const int n = clipped.width();

    if (destRect.size() == srcRect.size()) {
        const int offX = clipped.left() - destRect.left();
        const int offY = clipped.top() - destRect.top();
        for (int r = 0; r < clipped.height(); ++r) {
            quint32 *d = rowOf(dbits, dstride, clipped.top() + r) + clipped.left();
            const quint32 *s = rowOf(sbits, sstride, sOrigin.y() + offY + r) + sOrigin.x() + offX;
            pixelrows::blendRow(d, d, s, n, alpha);
        }
        return true;
    }

    // Stretching samples the nearest source pixel of each destination pixel's
    // centre, as the platform's default stretching mode did.
    const long long dw = destRect.width(), dh = destRect.height();
    const long long sw = srcRect.width(), sh = srcRect.height();
    int *index = scratchIndex(n).data();
    for (int i = 0; i < n; ++i) {
        const long long x = clipped.left() + i - destRect.left();
        index[i] = sOrigin.x() + static_cast<int>((2 * x + 1) * sw / (2 * dw));
    }
    quint32 *sampled = scratchRow(n).data();
    for (int r = 0; r < clipped.height(); ++r) {
        const long long y = clipped.top() + r - destRect.top();
        const int sy = sOrigin.y() + static_cast<int>((2 * y + 1) * sh / (2 * dh));
        pixelrows::gatherRow(sampled, rowOf(sbits, sstride, sy), index, n);
        quint32 *d = rowOf(dbits, dstride, clipped.top() + r) + clipped.left();
        pixelrows::blendRow(d, d, sampled, n, alpha);
    }
    return true;
}

bool Surface::blendsInOnePass(const Surface &src, std::span<const BlendRect> rects) const {
    const QRect whole = m_image.rect();
    if (m_image.isNull() || &src == this || m_picture.format() != QImage::Format_RGB32 ||
        m_picture.size() != m_image.size() || src.m_image.size() != m_image.size())
        return false;
    long long area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const BlendRect &r = rects[i];
        if (r.alpha < 0 || r.alpha > 255 || r.dest != r.src || r.dest.isEmpty() ||
            !whole.contains(r.dest))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (rects[j].dest.intersects(r.dest))
                return false;
        area += static_cast<long long>(r.dest.width()) * r.dest.height();
    }
    // Disjoint rectangles inside the image whose areas add up to it tile it.
    return area == static_cast<long long>(whole.width()) * whole.height();
}

bool Surface::clearAndBlend(const Surface &src, std::span<const BlendRect> rects) {
    if (!blendsInOnePass(src, rects)) {
        clear();
        for (const BlendRect &r : rects)
            if (!alphaBlend(*this, r.dest, src, r.src, r.alpha))
                return false;
        return true;
    }
    // Every pixel is written once from the old picture and the new image:
    // half the memory traffic of restoring the picture and blending over it.
    uchar *dbits = m_image.bits();
    const uchar *pbits = m_picture.constBits();
    const uchar *sbits = src.m_image.constBits();
    const qsizetype dstride = m_image.bytesPerLine();
    const qsizetype pstride = m_picture.bytesPerLine();
    const qsizetype sstride = src.m_image.bytesPerLine();
    // Row by row, each row's spans left to right in one call, so narrow
    // column bands still stream through memory in order. Rows between two
    // rectangle edges share their spans.
    thread_local std::vector<int> edges;
    thread_local std::vector<pixelrows::RowSpan> spans;
    edges.clear();
    for (const BlendRect &r : rects) {
        edges.push_back(r.dest.top());
        edges.push_back(r.dest.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], end = edges[e + 1];
        spans.clear();
        for (const BlendRect &r : rects)
            if (r.dest.top() <= top && top <= r.dest.bottom())
                spans.push_back({r.dest.left(), r.dest.width(), r.alpha});
        std::sort(spans.begin(), spans.end(),
                  [](const auto &a, const auto &b) { return a.x < b.x; });
        for (int y = top; y < end; ++y)
            pixelrows::blendSpans(rowOf(dbits, dstride, y), rowOf(pbits, pstride, y),
                                  rowOf(sbits, sstride, y), spans.data(),
                                  static_cast<int>(spans.size()));
    }
    return true;
}

} // namespace picbook
