#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"
#include "Spans.h"

#include <QRect>

namespace picbook {

// One matrix transition: variant v (cells fill from their 0 top-left,
// 1 top-right, 2 bottom-left, 3 bottom-right corner), nx x ny cells over a
// w x h destination, growth per step fx = Ws / (nx * T), fy = Hs / (ny * T).
struct EFFECTS_EXPORT MatrixGeometry {
    int variant = 0;
    long long nx = 1;
    long long ny = 1;
    double w = 0;
    double h = 0;
    double fx = 0;
    double fy = 0;
};

inline constexpr int kMatrixVariants = 4;

// Columns i = 1..nx and rows j = 1..ny of the growing rectangles at step s
// (0..T; step 0 is empty). Every cell of one column shares its x span, every
// cell of one row its y span.
[[nodiscard]] EFFECTS_EXPORT Span matrixColumn(const MatrixGeometry &g, long long column,
                                               long long step);
[[nodiscard]] EFFECTS_EXPORT Span matrixRow(const MatrixGeometry &g, long long row, long long step);

// The rectangle of cell (i, j) at step s, copied from the new slide to the
// same place on the screen.
[[nodiscard]] EFFECTS_EXPORT QRect matrixCell(const MatrixGeometry &g, long long column,
                                              long long row, long long step);

// Shows the new slide through a grid of cells, a rectangle growing from one
// corner of every cell. Section "Matrix".
class EFFECTS_EXPORT MatrixEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("Matrix"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;
};

} // namespace picbook
