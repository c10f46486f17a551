#include "MatrixEffect.h"

#include "EffectMath.h"

namespace picbook {

namespace {

// A cell's growing run along one axis: anchored at the cell's near edge, or
// at its far edge and growing backwards.
Span growingRun(double extent, long long cells, long long index, bool fromFarEdge, double grown) {
    const double n = static_cast<double>(cells);
    if (!fromFarEdge)
        return spanAt(roundEvenInt(extent * static_cast<double>(index - 1) / n),
                      roundEvenInt(grown));
    const double anchor = extent * static_cast<double>(index) / n;
    return spanAt(roundEvenInt(anchor - grown), roundEvenInt(grown));
}

} // namespace

Span matrixColumn(const MatrixGeometry &g, long long column, long long step) {
    const bool fromRight = g.variant == 1 || g.variant == 3;
    return growingRun(g.w, g.nx, column, fromRight, static_cast<double>(step) * g.fx);
}

Span matrixRow(const MatrixGeometry &g, long long row, long long step) {
    const bool fromBottom = g.variant == 2 || g.variant == 3;
    return growingRun(g.h, g.ny, row, fromBottom, static_cast<double>(step) * g.fy);
}

QRect matrixCell(const MatrixGeometry &g, long long column, long long row, long long step) {
    const Span x = matrixColumn(g, column, step);
    const Span y = matrixRow(g, row, step);
    return {x.lo, y.lo, x.length(), y.length()};
}

} // namespace picbook
