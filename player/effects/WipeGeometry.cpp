#include "WipeGeometry.h"

#include "EffectMath.h"

namespace picbook {

namespace {

// What the screen shows after a step: a whole-picture background (or what
// was there before, for the variants that only ever add new pixels) with one
// or two shapes of the other slide on top.
struct WipeFrame {
    bool hasBase = false;
    WipeSource base = WipeSource::New;
    WipeSource inner = WipeSource::New;
    std::array<QRect, 2> shapes{};
    int shapeCount = 0;
};

struct EdgeSigns {
    int sx;
    int sy;
};

constexpr std::array<EdgeSigns, 8> kEdgeSigns = {{
    {1, 0},   // left edge
    {1, -1},  // bottom-left corner
    {0, -1},  // bottom edge
    {-1, -1}, // bottom-right corner
    {-1, 0},  // right edge
    {-1, 1},  // top-right corner
    {0, 1},   // top edge
    {1, 1},   // top-left corner
}};

QRect box(double x, double y, double w, double h) {
    return {roundEvenInt(x), roundEvenInt(y), roundEvenInt(w), roundEvenInt(h)};
}

WipeFrame frameAt(int v, int i, int steps, const WipeSizes &s) {
    const double dx = i * (s.ws / steps);
    const double dy = i * (s.hs / steps);
    const double w = s.w;
    const double h = s.h;
    WipeFrame f;
    auto oldInNew = [&](double x, double y) {
        f.hasBase = true;
        f.base = WipeSource::New;
        f.inner = WipeSource::Old;
        f.shapes[0] =
            QRect(roundEvenInt(x), roundEvenInt(y), roundEvenInt(w - dx), roundEvenInt(h - dy));
        f.shapeCount = 1;
    };
    auto newInOld = [&](const QRect &band) {
        f.hasBase = true;
        f.base = WipeSource::Old;
        f.inner = WipeSource::New;
        f.shapes[0] = band;
        f.shapeCount = 1;
    };
    auto newShapes = [&](const QRect &a, const QRect &b) {
        f.shapes = {a, b};
        f.shapeCount = b.isNull() ? 1 : 2;
    };
    if (v < 8) {
        const EdgeSigns e = kEdgeSigns[static_cast<size_t>(v)];
        const int x = e.sx < 0 ? roundEvenInt(w - dx) : 0;
        const int y = e.sy < 0 ? roundEvenInt(h - dy) : 0;
        const int rw = e.sx != 0 ? roundEvenInt(dx) : roundEvenInt(w);
        const int rh = e.sy != 0 ? roundEvenInt(dy) : roundEvenInt(h);
        newShapes(QRect(x, y, rw, rh), QRect());
        return f;
    }
    switch (v) {
    case 8:
        oldInNew(dx / 2, dy / 2);
        break;
    case 9:
        newShapes(box((w - dx) / 2, (h - dy) / 2, dx, dy), QRect());
        break;
    case 10:
        oldInNew(0, 0);
        break;
    case 11:
        oldInNew(dx, 0);
        break;
    case 12:
        oldInNew(0, dy);
        break;
    case 13:
        oldInNew(dx, dy);
        break;
    case 14:
        newInOld(box((w - dx) / 2, 0, dx, h));
        break;
    case 15:
        newShapes(box(0, 0, dx / 2, h), box(w - dx / 2, 0, dx / 2, h));
        break;
    case 16:
        newInOld(box(0, (h - dy) / 2, w, dy));
        break;
    default: // 17
        newShapes(box(0, 0, w, dy / 2), box(0, h - dy / 2, w, dy / 2));
        break;
    }
    return f;
}

QRect wholePicture(const WipeSizes &s) {
    return {0, 0, roundEvenInt(s.w), roundEvenInt(s.h)};
}

void addMinus(WipeBlits &out, const QRect &a, const QRect &b, WipeSource source) {
    for (const QRect &r : rectMinus(a, b))
        out.add(r, source);
}

} // namespace

QRect WipeBlits::bounds() const {
    QRect all;
    for (const WipeBlit &b : *this)
        all |= b.rect;
    return all;
}

int wipeStepCount(int variant, int steps) {
    if (steps < 1)
        return 0;
    return variant >= kWipeFirstMasked ? steps / 2 : steps;
}

std::array<QRect, 4> rectMinus(const QRect &a, const QRect &b) {
    const QRect cut = a & b;
    if (cut.isEmpty())
        return {a, QRect(), QRect(), QRect()};
    return {
        QRect(QPoint(a.left(), a.top()), QPoint(a.right(), cut.top() - 1)),
        QRect(QPoint(a.left(), cut.bottom() + 1), QPoint(a.right(), a.bottom())),
        QRect(QPoint(a.left(), cut.top()), QPoint(cut.left() - 1, cut.bottom())),
        QRect(QPoint(cut.right() + 1, cut.top()), QPoint(a.right(), cut.bottom())),
    };
}

WipeBlits wipeStepDraws(int variant, int i, int steps, const WipeSizes &sizes) {
    WipeBlits out;
    if (variant < 0 || variant >= kWipeFirstMasked || steps < 1)
        return out;
    const WipeFrame f = frameAt(variant, i, steps, sizes);
    if (f.hasBase)
        out.add(wholePicture(sizes), f.base);
    for (int k = 0; k < f.shapeCount; ++k)
        out.add(f.shapes[static_cast<size_t>(k)], f.inner);
    return out;
}

WipeBlits wipeStepChanges(int variant, int i, int steps, const WipeSizes &sizes) {
    WipeBlits out;
    if (variant < 0 || variant >= kWipeFirstMasked || steps < 1 || i < 1)
        return out;
    // At i - 1 = 0 every shape is empty, or (for the old box shrinking over
    // the new slide) the whole picture: the frame is the old slide throughout.
    const WipeFrame before = frameAt(variant, i - 1, steps, sizes);
    const WipeFrame now = frameAt(variant, i, steps, sizes);
    if (now.hasBase) {
        // The shape moved over a fixed background: what it left shows the
        // background again, what it reached shows the shape's slide.
        addMinus(out, before.shapes[0], now.shapes[0], now.base);
        addMinus(out, now.shapes[0], before.shapes[0], now.inner);
        return out;
    }
    // Only new pixels are ever added: the parts of each shape not already
    // drawn by the previous step.
    for (int k = 0; k < now.shapeCount; ++k)
        addMinus(out, now.shapes[static_cast<size_t>(k)], before.shapes[static_cast<size_t>(k)],
                 now.inner);
    return out;
}

} // namespace picbook
