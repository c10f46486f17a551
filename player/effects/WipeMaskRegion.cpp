/*
 * Finds a superset of the columns, row by row, where two consecutive steps' masks can differ. The
 * constructor compares each mask's before and now shapes and records at most four changes. A
 * change is a ring between two radii, a wedge under a quarter turn, or everything. row() turns
 * each change into column runs on the given row, widens them by kSlack, and then sorts and merges
 * them. A flip in either mask's colouring, or any case too awkward to bound, falls back to the
 * whole row.
 */
#include "WipeMaskRegion.h"

#include <algorithm>
#include <cmath>

namespace picbook {

namespace {

// Pixels of slack on each side of a run, far more than rounding can move a
// boundary: the exact per-pixel tests decide inside the runs.
constexpr int kSlack = 2;
constexpr double kQuarterTurn = kWipeTwoPi / 4;

// The angles a shape covers, unwrapped from lo to hi, or nothing.
struct Coverage {
    bool empty = false;
    bool wraps = false;
    double lo = 0;
    double hi = 0;
};

// The angular span a shape covers, unwrapped so that hi may exceed a full turn. For example, start
// 5.5 and end 1.0 give a sweep of 1.0 - 5.5 + 2π ≈ 1.78, so hi ≈ 7.28, which passes 2π and sets
// wraps.
Coverage coverageOf(const WipeShape &s) {
    if (s.radius < 0)
        return {true, false, 0, 0};
    if (!s.sector || s.start == s.end)
        return {false, false, 0, kWipeTwoPi};
    double sweep = static_cast<double>(s.end) - s.start;
    if (sweep < 0)
        sweep += kWipeTwoPi;
    const double lo = s.start;
    return {false, lo + sweep > kWipeTwoPi + 1e-6, lo, lo + sweep};
}

} // namespace

MaskChangeRegion::MaskChangeRegion(int width, int height, const WipeMasks &before,
                                   const WipeMasks &now)
    : m_width(width), m_height(height), m_cx(width / 2.0), m_cy(height / 2.0) {
    addShapeChange(before.a, now.a);
    addShapeChange(before.b, now.b);
    // A colouring flip changes every pixel, so it discards any recorded shape changes and keeps a
    // single All.
    if (before.aWhiteShape != now.aWhiteShape || before.bWhiteShape != now.bWhiteShape) {
        m_changes[0] = Change{};
        m_changeCount = 1;
    }
}

void MaskChangeRegion::addShapeChange(const WipeShape &before, const WipeShape &now) {
    // Identical shapes add nothing. Each call adds at most two changes, so the two calls from the
    // constructor fit the four slots.
    if (before.sector == now.sector && before.radius == now.radius && before.start == now.start &&
        before.end == now.end)
        return;
    auto add = [this](const Change &c) {
        if (m_changeCount < static_cast<int>(m_changes.size()))
            m_changes[static_cast<size_t>(m_changeCount++)] = c;
    };
    if (!before.sector && !now.sector) {
        Change c;
        c.kind = Change::Ring;
        // A negative radius (empty disc) becomes r1 < 0, and row() then ignores the inner circle.
        // For example, a before radius of -1 and a now radius of 200 give the whole disc of radius
        // 200.
        c.r1 = std::min(before.radius, now.radius);
        c.r2 = std::max(before.radius, now.radius);
        add(c);
        return;
    }
    // A sector against an empty disc, a full disc of the same radius or
    // another sector: the change lies in the wedges between the differing
    // start angles and between the differing end angles.
    const Coverage b = coverageOf(before);
    const Coverage n = coverageOf(now);
    // An empty shape has no boundary at any radius, so its radius is not compared.
    const bool sameRadius = before.radius == now.radius || b.empty || n.empty;
    // Different radii or a sweep past 2π are not reduced to wedges; they mark the whole picture as
    // changed.
    if (!sameRadius || b.wraps || n.wraps) {
        add(Change{});
        return;
    }
    auto addWedge = [&](double lo, double hi) {
        if (hi <= lo)
            return;
        Change c;
        // A wedge wider than a quarter turn keeps Change's default kind All, so it covers every
        // column of every row.
        if (hi - lo <= kQuarterTurn) {
            c.kind = Change::Wedge;
            c.clo = std::cos(lo);
            c.slo = std::sin(lo);
            c.chi = std::cos(hi);
            c.shi = std::sin(hi);
        }
        add(c);
    };
    if (b.empty || n.empty) {
        const Coverage &c = b.empty ? n : b;
        addWedge(c.lo, c.hi);
        return;
    }
    // For example, a before sector from 0 to 1.0 and a now sector from 0 to 2.0 give an empty
    // start wedge and an end wedge from 1.0 to 2.0, which is under π/2 and so stays a Wedge.
    addWedge(std::min(b.lo, n.lo), std::max(b.lo, n.lo));
    addWedge(std::min(b.hi, n.hi), std::max(b.hi, n.hi));
}

void MaskChangeRegion::addRun(ColumnRuns &runs, double pxLo, double pxHi) const {
    if (pxHi < pxLo || runs.count >= static_cast<int>(runs.items.size()))
        return;
    // Offsets such as 1e300 are clamped a few pixels past the picture before the int cast, so the
    // cast cannot overflow.
    const double limit = m_width + 8.0;
    // A column x has its centre at px = x + 0.5 - cx. Solving for x and rounding outward with
    // floor and ceil keeps every boundary pixel inside the run.
    const double lo = std::clamp(std::floor(pxLo + m_cx - 0.5), -limit, limit);
    const double hi = std::clamp(std::ceil(pxHi + m_cx - 0.5), -limit, limit);
    const int a = std::max(0, static_cast<int>(lo) - kSlack);
    // Both ends are widened by kSlack and then cut to [0, width). Runs left empty are dropped.
    const int b = std::min(m_width, static_cast<int>(hi) + 1 + kSlack);
    if (a < b)
        runs.items[static_cast<size_t>(runs.count++)] = {a, b};
}

ColumnRuns MaskChangeRegion::row(int y) const {
    ColumnRuns runs;
    if (y < 0 || y >= m_height)
        return runs;
    // py is the row's centre height above the picture centre, positive upward.
    const double py = m_cy - (y + 0.5);
    const double everything = 1e300;
    for (int k = 0; k < m_changeCount; ++k) {
        const Change &c = m_changes[static_cast<size_t>(k)];
        if (c.kind == Change::All) {
            addRun(runs, -everything, everything);
            continue;
        }
        if (c.kind == Change::Ring) {
            // Rows farther from the centre than the outer radius plus slack cannot touch the ring.
            if (c.r2 < 0 || std::fabs(py) > c.r2 + kSlack)
                continue;
            const double outer =
                std::isinf(c.r2) ? everything : std::sqrt(std::max(0.0, c.r2 * c.r2 - py * py));
            // A row that passes through the inner circle crosses the ring twice, giving one run on
            // each side of the hole.
            if (c.r1 > 0 && std::fabs(py) < c.r1) {
                const double inner = std::sqrt(c.r1 * c.r1 - py * py);
                addRun(runs, -outer, -inner);
                addRun(runs, inner, outer);
            } else {
                addRun(runs, -outer, outer);
            }
            continue;
        }
        // Wedge of less than a quarter turn: on this row it is the stretch
        // between the two bounding rays, clo*py - slo*px >= 0 and
        // chi*py - shi*px <= 0.
        constexpr double eps = 1e-9;
        double lo = -everything;
        double hi = everything;
        bool none = false;
        // For the lo ray, clo*py - slo*px >= 0 bounds px from above when slo > 0 and from below
        // when slo < 0. With slo near zero the ray is horizontal, so px drops out, and the row is
        // dropped only when clo*py is below -1, a pixel of tolerance.
        if (c.slo > eps)
            hi = std::min(hi, c.clo * py / c.slo);
        else if (c.slo < -eps)
            lo = std::max(lo, c.clo * py / c.slo);
        else if (c.clo * py < -1)
            none = true;
        if (c.shi > eps)
            lo = std::max(lo, c.chi * py / c.shi);
        else if (c.shi < -eps)
            hi = std::min(hi, c.chi * py / c.shi);
        else if (c.chi * py > 1)
            none = true;
        if (!none)
            addRun(runs, lo, hi);
    }
    // Sort and merge the few runs.
    std::sort(runs.items.begin(), runs.items.begin() + runs.count,
              [](const ColumnRun &a, const ColumnRun &b) { return a.lo < b.lo; });
    // Runs that overlap or touch are merged. At most eight runs arise: two per ring and one per
    // other change, across four changes.
    int out = 0;
    for (int k = 0; k < runs.count; ++k) {
        const ColumnRun r = runs.items[static_cast<size_t>(k)];
        if (out > 0 && r.lo <= runs.items[static_cast<size_t>(out - 1)].hi)
            runs.items[static_cast<size_t>(out - 1)].hi =
                std::max(runs.items[static_cast<size_t>(out - 1)].hi, r.hi);
        else
            runs.items[static_cast<size_t>(out++)] = r;
    }
    runs.count = out;
    return runs;
}

} // namespace picbook
