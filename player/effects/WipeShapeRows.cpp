#include "WipeShapeRows.h"

#include <algorithm>
#include <cmath>

namespace picbook {

namespace {

using Run = RowCover::Run;

Run intersect(Run a, Run b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

} // namespace

ShapeRows::ShapeRows(const WipeShape &shape, int width, int height)
    : m_width(width), m_height(height), m_cx(width / 2.0), m_cy(height / 2.0),
      m_radius(shape.radius) {
    if (!shape.sector || shape.start == shape.end)
        return; // a disc; a pie whose radii coincide is drawn as the whole disc
    const double start = shape.start;
    const double end = shape.end;
    double sweep = end - start;
    if (sweep < 0)
        sweep += kWipeTwoPi;
    if (sweep >= static_cast<double>(static_cast<float>(kWipeTwoPi)))
        return;
    m_full = false;
    m_narrow = sweep <= kWipeTwoPi / 2;
    m_cs = std::cos(start);
    m_ss = std::sin(start);
    m_ce = std::cos(end);
    m_se = std::sin(end);
}

Run ShapeRows::columns(Bound kind, double b) const {
    // x is a column when px = x + 0.5 - cx meets the bound; far bounds are
    // clamped first so that huge quotients cannot overflow an int.
    const double t = std::clamp(b + m_cx - 0.5, -4.0, m_width + 4.0);
    switch (kind) {
    case Bound::AtMost:
        return {0, static_cast<int>(std::floor(t)) + 1};
    case Bound::Below:
        return {0, static_cast<int>(std::ceil(t))};
    case Bound::AtLeast:
        return {static_cast<int>(std::ceil(t)), m_width};
    default: // Above
        return {static_cast<int>(std::floor(t)) + 1, m_width};
    }
}

Run ShapeRows::sideOf(double c, double s, double py, bool wantPositive, bool strict) const {
    // c * py - s * px >= 0  <=>  s * px <= c * py (and mirrored for <= 0).
    const double rhs = c * py;
    const Run all{0, m_width};
    const Run none{0, 0};
    if (s == 0) {
        const bool ok =
            wantPositive ? (strict ? rhs > 0 : rhs >= 0) : (strict ? rhs < 0 : rhs <= 0);
        return ok ? all : none;
    }
    const double b = rhs / s;
    // Dividing by a negative s turns the inequality round.
    const bool pxBelow = wantPositive == (s > 0);
    if (pxBelow)
        return columns(strict ? Bound::Below : Bound::AtMost, b);
    return columns(strict ? Bound::Above : Bound::AtLeast, b);
}

RowCover ShapeRows::row(int y) const {
    RowCover cover;
    if (y < 0 || y >= m_height || m_radius < 0)
        return cover;
    const double py = m_cy - (y + 0.5);
    Run disc{0, m_width};
    if (!std::isinf(m_radius)) {
        const double d2 = m_radius * m_radius - py * py;
        if (d2 < 0)
            return cover;
        const double half = std::sqrt(d2);
        disc = intersect(columns(Bound::AtLeast, -half), columns(Bound::AtMost, half));
    }
    auto add = [&cover](Run r) {
        if (r.lo < r.hi)
            cover.runs[static_cast<size_t>(cover.count++)] = r;
    };
    if (m_full) {
        add(disc);
        return cover;
    }
    if (m_narrow) {
        // Counter-clockwise of the start ray and clockwise of the end ray.
        add(intersect(disc, intersect(sideOf(m_cs, m_ss, py, true, false),
                                      sideOf(m_ce, m_se, py, false, false))));
        return cover;
    }
    // Wider than half a turn: the disc without the open wedge from the end
    // ray round to the start ray.
    const Run gap =
        intersect(sideOf(m_ce, m_se, py, true, true), sideOf(m_cs, m_ss, py, false, true));
    if (gap.lo >= gap.hi) {
        add(disc);
        return cover;
    }
    add({disc.lo, std::min(disc.hi, gap.lo)});
    add({std::max(disc.lo, gap.hi), disc.hi});
    return cover;
}

} // namespace picbook
