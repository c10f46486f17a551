#pragma once

#include <player/effects/effects_export.h>

#include "WipeMask.h"

#include <array>
#include <cstddef>

namespace picbook {

// The pixel columns [lo, hi) of one row that a shape covers: at most two
// runs (a pie wider than half a turn can leave a gap in the middle of a row).
struct EFFECTS_EXPORT RowCover {
    struct Run {
        int lo = 0;
        int hi = 0;
    };
    std::array<Run, 2> runs{};
    int count = 0;
    [[nodiscard]] bool contains(int x) const {
        for (int k = 0; k < count; ++k)
            if (x >= runs[static_cast<size_t>(k)].lo && x < runs[static_cast<size_t>(k)].hi)
                return true;
        return false;
    }
};

// A mask shape rasterised on a width x height picture, centred at
// (width / 2, height / 2): a pixel belongs to it when its centre lies in the
// disc (or sector), boundaries included; the pie's bounding radii belong to
// it. Worked out row by row, so a whole row costs a square root and a few
// divisions whatever its width.
class EFFECTS_EXPORT ShapeRows {
public:
    ShapeRows(const WipeShape &shape, int width, int height);
    [[nodiscard]] RowCover row(int y) const;

private:
    enum class Bound { AtMost, Below, AtLeast, Above }; // px <= b, px < b, px >= b, px > b
    // The columns whose centre offset px satisfies the bound.
    [[nodiscard]] RowCover::Run columns(Bound kind, double b) const;
    // The columns where c * py - s * px >= 0 (wantPositive) or <= 0, strictly
    // when strict: the side of the ray in direction (c, s) a pixel lies on.
    [[nodiscard]] RowCover::Run sideOf(double c, double s, double py, bool wantPositive,
                                       bool strict) const;

    int m_width;
    int m_height;
    double m_cx;
    double m_cy;
    double m_radius = -1;
    bool m_full = true;   // a disc, or a pie of a whole turn
    bool m_narrow = true; // a pie of at most half a turn
    double m_cs = 1, m_ss = 0, m_ce = 1, m_se = 0;
};

} // namespace picbook
