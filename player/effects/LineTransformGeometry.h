#pragma once

#include <player/effects/effects_export.h>

#include <QPoint>
#include <QRect>
#include <array>
#include <optional>
#include <vector>

namespace picbook {

inline constexpr int kLineTransformVariants = 20;
inline constexpr int kLineFirstSliding = 10;

// The lines of a LineTransform, in pixels: Lx columns and Ly rows of the
// screen (wd x hd), each line as wide as the new slide (ws x hs) divided by
// the count, and the per-step slide increments for t steps.
struct EFFECTS_EXPORT LineGeometry {
    double wd = 0, hd = 0, ws = 0, hs = 0;
    int lx = 1, ly = 1;
    std::vector<double> x; // x[k - 1]: left edge of column k
    std::vector<double> y; // y[k - 1]: top edge of row k
    double lw = 0, lh = 0; // line width and height
    double gx = 0, gy = 0; // slide increments per step

    // Edges of columns and rows 1..count; lines before the first start at 0.
    [[nodiscard]] double columnLeft(int k) const { return k < 1 ? 0.0 : x[size_t(k - 1)]; }
    [[nodiscard]] double rowTop(int k) const { return k < 1 ? 0.0 : y[size_t(k - 1)]; }
};

// Counts must be at least 1 and steps non-zero (the caller checks).
[[nodiscard]] EFFECTS_EXPORT LineGeometry makeLineGeometry(double wd, double hd, double ws,
                                                           double hs, int lx, int ly, int steps);

// A few rectangles copied in one step, kept without allocating.
struct EFFECTS_EXPORT LineRects {
    std::array<QRect, 8> items{};
    int count = 0;
    void add(const QRect &r) {
        if (!r.isEmpty() && count < static_cast<int>(items.size()))
            items[static_cast<size_t>(count++)] = r;
    }
    [[nodiscard]] const QRect *begin() const { return items.data(); }
    [[nodiscard]] const QRect *end() const { return items.data() + count; }
    [[nodiscard]] QRect bounds() const;
};

// --- Interleaved uncovering (variants 0-9) ---

enum class LineStep {
    Column,       // column k
    Row,          // row k
    SweepLeft,    // everything left of the end of column k
    SweepRight,   // everything right of the start of column k - 1
    SweepTop,     // everything above the end of row k
    SweepBottom,  // everything below the start of row k - 1
    ColumnFronts, // column k, its mirror, and the span once they crossed
    RowFronts,    // the same with rows
};

// One pass: what each step draws, for each line number k in turn.
struct EFFECTS_EXPORT LinePass {
    LineStep kind = LineStep::Column;
    std::vector<int> keys;
};

// The one or two passes of an interleaved variant (0-9).
[[nodiscard]] EFFECTS_EXPORT std::vector<LinePass> interleavedPlan(int variant, int lx, int ly);

// The copies of the step for line k exactly as drawn.
[[nodiscard]] EFFECTS_EXPORT LineRects interleavedDraws(LineStep kind, int k,
                                                        const LineGeometry &g);

// Only the pixels that step k adds to what the same pass's previous step
// (line previousK; 0 for the first step of a pass) left on screen.
[[nodiscard]] EFFECTS_EXPORT LineRects interleavedChanges(LineStep kind, int k, int previousK,
                                                          const LineGeometry &g);

// --- Sliding lines (variants 10-19) ---

enum class SlideFrom { Left, Right, Top, Bottom };

// Which lines move in one pass: odd lines, even lines, or both, and from where.
struct EFFECTS_EXPORT SlidePass {
    std::optional<SlideFrom> odd;
    std::optional<SlideFrom> even;
};

[[nodiscard]] EFFECTS_EXPORT std::vector<SlidePass> slidePlan(int variant);

// One line's copy at step s of a pass: destination rectangle and the
// source's top-left corner on the new slide.
struct EFFECTS_EXPORT LineMove {
    QRect dest;
    QPoint src;
    friend bool operator==(const LineMove &, const LineMove &) = default;
};

[[nodiscard]] EFFECTS_EXPORT LineMove slideMove(SlideFrom from, int k, int s,
                                                const LineGeometry &g);

} // namespace picbook
