#pragma once

#include "WipeMask.h"

#include <array>

namespace picbook {

// Pixel columns [lo, hi) of one row that may change between two steps.
struct ColumnRun {
    int lo = 0;
    int hi = 0;
};

struct ColumnRuns {
    std::array<ColumnRun, 8> items{};
    int count = 0;
    [[nodiscard]] const ColumnRun *begin() const { return items.data(); }
    [[nodiscard]] const ColumnRun *end() const { return items.data() + count; }
};

// Where the masks of one step differ from those of the step before, row by
// row, as a generous superset of whole columns (exact tests decide per pixel).
class MaskChangeRegion {
public:
    // width x height pixels, centre (width / 2, height / 2).
    MaskChangeRegion(int width, int height, const WipeMasks &before, const WipeMasks &now);
    // Sorted, disjoint runs of row y that may hold a changed pixel.
    [[nodiscard]] ColumnRuns row(int y) const;

private:
    // A ring between two radii, or a wedge between two angles, or everything.
    struct Change {
        enum Kind { Ring, Wedge, All } kind = All;
        double r1 = 0, r2 = 0;                     // Ring: r1 < r2
        double clo = 1, slo = 0, chi = 1, shi = 0; // Wedge: directions of lo, hi
    };
    void addShapeChange(const WipeShape &before, const WipeShape &now);
    void addRun(ColumnRuns &runs, double pxLo, double pxHi) const;
    int m_width;
    int m_height;
    double m_cx;
    double m_cy;
    std::array<Change, 4> m_changes{};
    int m_changeCount = 0;
};

} // namespace picbook
