/*
 * Turns one step of the line-by-line transition into rectangles to copy from the new slide.
 * makeLineGeometry derives line starts, sizes and per-step distances; interleavedPlan and
 * slidePlan turn a variant into passes of 1-based line keys or slide directions;
 * interleavedChanges and slideMove turn one step into rectangles. All arithmetic is in doubles,
 * rounded halves to even only when a rectangle is built.
 */
#include "LineTransformGeometry.h"

#include "EffectMath.h"
#include "WipeGeometry.h"

namespace picbook {

namespace {

// Count 5 gives 1, 3, 5; count 0 gives none.
std::vector<int> oddUp(int count) {
    std::vector<int> keys;
    for (int k = 1; k <= count; k += 2)
        keys.push_back(k);
    return keys;
}

std::vector<int> evenUp(int count) {
    std::vector<int> keys;
    for (int k = 2; k <= count; k += 2)
        keys.push_back(k);
    return keys;
}

// Its parity follows count: 6 gives 6, 4, 2 and 5 gives 5, 3, 1.
std::vector<int> downFrom(int count) {
    std::vector<int> keys;
    for (int k = count; k >= 1; k -= 2)
        keys.push_back(k);
    return keys;
}

// Position and size round separately: x 0.5 and w 2.5 give 0 and 2, so the box ends at 2 though x
// + w is 3.
QRect box(double x, double y, double w, double h) {
    return {roundEvenInt(x), roundEvenInt(y), roundEvenInt(w), roundEvenInt(h)};
}

QRect column(int k, const LineGeometry &g) {
    return box(g.columnLeft(k), 0, g.lw, g.hd);
}
QRect row(int k, const LineGeometry &g) {
    return box(0, g.rowTop(k), g.wd, g.lh);
}

// The fronts of variants 8 and 9: line k from the start, its mirror from the
// end. e makes an even count pair 1 with the last line.
int mirrorOf(int k, int count) {
    // Count 6: k 1 gives 6, k 5 gives 2; count 5: k 5 gives 0, which callers skip.
    return count + (count % 2 == 0 ? 1 : 0) - k;
}

// The span between the crossed fronts, or nothing before they cross. A mirror
// before the first line (odd counts, last step) spans from the start.
QRect frontSpan(LineStep kind, int k, const LineGeometry &g) {
    const bool columns = kind == LineStep::ColumnFronts;
    const int m = mirrorOf(k, columns ? g.lx : g.ly);
    if (m >= k)
        return {};
    if (columns)
        return box(g.columnLeft(m), 0, g.columnLeft(k) - g.columnLeft(m), g.hd);
    return box(0, g.rowTop(m), g.wd, g.rowTop(k) - g.rowTop(m));
}

QRect sweep(LineStep kind, int k, const LineGeometry &g) {
    // Sweeps toward the right or bottom start one line size before line k and reach the far edge;
    // the others grow from the origin.
    switch (kind) {
    case LineStep::SweepLeft:
        return box(0, 0, g.lw + g.columnLeft(k), g.hd);
    case LineStep::SweepRight:
        return box(g.columnLeft(k) - g.lw, 0, g.wd - (g.columnLeft(k) - g.lw), g.hd);
    case LineStep::SweepTop:
        return box(0, 0, g.wd, g.rowTop(k) + g.lh);
    default: // SweepBottom
        return box(0, g.rowTop(k) - g.lh, g.wd, g.hd - (g.rowTop(k) - g.lh));
    }
}

bool isSweep(LineStep kind) {
    return kind == LineStep::SweepLeft || kind == LineStep::SweepRight ||
           kind == LineStep::SweepTop || kind == LineStep::SweepBottom;
}

} // namespace

LineGeometry makeLineGeometry(double wd, double hd, double ws, double hs, int lx, int ly,
                              int steps) {
    LineGeometry g;
    g.wd = wd;
    g.hd = hd;
    g.ws = ws;
    g.hs = hs;
    g.lx = lx;
    g.ly = ly;
    g.x.resize(static_cast<size_t>(lx));
    g.y.resize(static_cast<size_t>(ly));
    // wd 1000 and lx 4 give starts 0, 250, 500, 750; lx and ly must be at least 1 and steps
    // non-zero, as the effect checks first.
    for (int k = 1; k <= lx; ++k)
        g.x[static_cast<size_t>(k - 1)] = wd * (k - 1) / lx;
    for (int k = 1; k <= ly; ++k)
        g.y[static_cast<size_t>(k - 1)] = hd * (k - 1) / ly;
    // Sizes follow the source, positions the destination; 100 steps of gx cover wd 1000 at 10
    // each.
    g.lw = ws / lx;
    g.lh = hs / ly;
    g.gx = wd / steps;
    g.gy = hd / steps;
    return g;
}

QRect LineRects::bounds() const {
    // A default QRect, as frontSpan returns before the fronts cross, leaves the union unchanged.
    QRect all;
    for (const QRect &r : *this)
        all |= r;
    return all;
}

std::vector<LinePass> interleavedPlan(int variant, int lx, int ly) {
    using K = LineStep;
    // Variant 1 with lx 5 first uncovers columns 1, 3, 5 in place, then sweeps from the right over
    // keys 5, 3, 1.
    switch (variant) {
    case 0:
        return {{K::Column, oddUp(lx)}, {K::SweepLeft, evenUp(lx)}};
    case 1:
        return {{K::Column, oddUp(lx)}, {K::SweepRight, downFrom(lx)}};
    case 2:
        return {{K::Column, downFrom(lx)}, {K::SweepRight, downFrom(lx)}};
    case 3:
        return {{K::Column, downFrom(lx)}, {K::Column, oddUp(lx)}};
    case 4:
        return {{K::Row, oddUp(ly)}, {K::SweepTop, evenUp(ly)}};
    case 5:
        return {{K::Row, oddUp(ly)}, {K::SweepBottom, downFrom(ly)}};
    case 6:
        return {{K::Row, downFrom(ly)}, {K::SweepBottom, downFrom(ly)}};
    case 7:
        return {{K::Row, downFrom(ly)}, {K::SweepTop, evenUp(ly)}};
    case 8:
        return {{K::ColumnFronts, oddUp(lx)}};
    default: // 9
        return {{K::RowFronts, oddUp(ly)}};
    }
}

LineRects interleavedDraws(LineStep kind, int k, const LineGeometry &g) {
    // The full rectangles of one step when no earlier step of the pass drew anything.
    LineRects out;
    switch (kind) {
    case LineStep::Column:
        out.add(column(k, g));
        break;
    case LineStep::Row:
        out.add(row(k, g));
        break;
    case LineStep::ColumnFronts:
    case LineStep::RowFronts: {
        const bool columns = kind == LineStep::ColumnFronts;
        const int m = mirrorOf(k, columns ? g.lx : g.ly);
        out.add(columns ? column(k, g) : row(k, g));
        if (m >= 1) // an odd count's last step has no mirror line
            out.add(columns ? column(m, g) : row(m, g));
        out.add(frontSpan(kind, k, g));
        break;
    }
    default:
        out.add(sweep(kind, k, g));
        break;
    }
    return out;
}

LineRects interleavedChanges(LineStep kind, int k, int previousK, const LineGeometry &g) {
    // The caller passes 0 before a pass's first step, so it draws in full.
    if (previousK < 1)
        return interleavedDraws(kind, k, g);
    if (isSweep(kind)) {
        // The previous step of the sweep already copied its whole rectangle.
        LineRects out;
        for (const QRect &r : rectMinus(sweep(kind, k, g), sweep(kind, previousK, g)))
            out.add(r);
        return out;
    }
    if (kind == LineStep::ColumnFronts || kind == LineStep::RowFronts) {
        // Both lines as drawn; of the span between the fronts only what the
        // previous, narrower span left out.
        const bool columns = kind == LineStep::ColumnFronts;
        const int m = mirrorOf(k, columns ? g.lx : g.ly);
        LineRects out;
        out.add(columns ? column(k, g) : row(k, g));
        if (m >= 1)
            out.add(columns ? column(m, g) : row(m, g));
        for (const QRect &r : rectMinus(frontSpan(kind, k, g), frontSpan(kind, previousK, g)))
            out.add(r);
        return out;
    }
    // Column and Row steps depend on no earlier step and are drawn whole.
    return interleavedDraws(kind, k, g);
}

std::vector<SlidePass> slidePlan(int variant) {
    using F = SlideFrom;
    // Each pass sets the direction of the odd lines and the even lines; nullopt keeps that parity
    // still.
    switch (variant) {
    case 10:
        return {{F::Left, std::nullopt}, {std::nullopt, F::Left}};
    case 11:
        return {{F::Left, std::nullopt}, {std::nullopt, F::Right}};
    case 12:
        return {{std::nullopt, F::Right}, {F::Right, std::nullopt}};
    case 13:
        return {{std::nullopt, F::Right}, {F::Left, std::nullopt}};
    case 14:
        return {{F::Left, F::Right}};
    case 15:
        return {{F::Top, std::nullopt}, {std::nullopt, F::Top}};
    case 16:
        return {{F::Top, std::nullopt}, {std::nullopt, F::Bottom}};
    case 17:
        return {{F::Bottom, std::nullopt}, {std::nullopt, F::Bottom}};
    case 18:
        return {{F::Bottom, std::nullopt}, {std::nullopt, F::Top}};
    default: // 19
        return {{F::Bottom, F::Top}};
    }
}

LineMove slideMove(SlideFrom from, int k, int s, const LineGeometry &g) {
    if (from == SlideFrom::Left || from == SlideFrom::Right) {
        // From the left a row shows the new slide's right end: wd 1000, gx 10, s 30 give width
        // 300, source x 700.
        const double ws = s * g.gx;
        const int top = roundEvenInt(g.rowTop(k));
        // Measured between rounded starts so rows tile without gaps.
        const int height = k < g.ly ? roundEvenInt(g.rowTop(k + 1)) - top : roundEvenInt(g.lh);
        const int width = roundEvenInt(ws);
        const int cut = roundEvenInt(g.wd - ws);
        if (from == SlideFrom::Left)
            return {QRect(0, top, width, height), QPoint(cut, top)};
        return {QRect(cut, top, width, height), QPoint(0, top)};
    }
    const double hs = s * g.gy;
    const int left = roundEvenInt(g.columnLeft(k));
    const int width = k < g.lx ? roundEvenInt(g.columnLeft(k + 1)) - left : roundEvenInt(g.lw);
    const int height = roundEvenInt(hs);
    const int cut = roundEvenInt(g.hd - hs);
    if (from == SlideFrom::Top)
        return {QRect(left, 0, width, height), QPoint(left, cut)};
    return {QRect(left, cut, width, height), QPoint(left, 0)};
}

} // namespace picbook
