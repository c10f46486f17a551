#include "MatrixEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "TransitionPacer.h"
#include <platform/Random.h>
#include <slide/Surface.h>

namespace picbook {

namespace {

// A cell count below 1 cannot size the cell anchors.
const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");

void copyNew(Surface &dest, const Surface &scr, Span x, Span y) {
    Surface::bitBlt(dest, x.lo, y.lo, x.length(), y.length(), scr, x.lo, y.lo, RasterOp::SrcCopy);
}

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

void MatrixEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto steps = readWholeKey(context, effect_settings::MatrixTimes);
    if (!steps)
        return;
    const auto interval = readWholeKey(context, effect_settings::MatrixInterval);
    if (!interval)
        return;
    const auto across = readWholeKey(context, effect_settings::MatrixBlockX);
    if (!across)
        return;
    const auto down = readWholeKey(context, effect_settings::MatrixBlockY);
    if (!down)
        return;
    if (*across * *steps == 0 || *down * *steps == 0) {
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    Surface &dest = boxes.dest;
    MatrixGeometry g;
    g.nx = *across;
    g.ny = *down;
    g.w = dest.width();
    g.h = dest.height();
    g.fx = boxes.scr.width() / static_cast<double>(*across * *steps);
    g.fy = boxes.scr.height() / static_cast<double>(*down * *steps);
    g.variant = pickVariant(context.random, kMatrixVariants);
    if (*across < 1 || *down < 1) {
        reportEffectFailure(context, kSubscriptOutOfRange);
        return;
    }
    boxes.scr.setVisible(false);
    boxes.tmp.setVisible(false);
    boxes.tmp2.setVisible(false);
    dest.setVisible(true);

    if (*steps >= 1) {
        // Nothing draws on tmp during the transition, so clearing it once,
        // before the first step, is the same as clearing it at every step.
        boxes.tmp.clearPicture();
        boxes.tmp.clear();
    }
    TransitionPacer pacer(context, name(), g.variant);
    for (long long s = 1; s <= *steps; ++s) {
        // All cells share one size; while it rounds to nothing no cell shows,
        // and skipping the grid keeps absurd cell counts from stalling.
        if (roundEvenInt(static_cast<double>(s) * g.fx) > 0 &&
            roundEvenInt(static_cast<double>(s) * g.fy) > 0) {
            for (long long i = 1; i <= g.nx; ++i) {
                // Each copy puts the new slide in its own place, so only what
                // a cell adds to its previous rectangle changes: the columns
                // it gained over its whole height, and over the columns it
                // had, the rows it gained.
                const Span x = matrixColumn(g, i, s);
                const Span xBefore = matrixColumn(g, i, s - 1);
                const auto xGained = subtract(x, xBefore);
                const Span xKept = intersect(x, xBefore);
                for (long long j = 1; j <= g.ny; ++j) {
                    const Span y = matrixRow(g, j, s);
                    for (const Span &run : xGained)
                        copyNew(dest, boxes.scr, run, y);
                    if (!xKept.empty())
                        for (const Span &run : subtract(y, matrixRow(g, j, s - 1)))
                            copyNew(dest, boxes.scr, xKept, run);
                }
            }
        }
        if (!pacer.endStep(dest, std::nullopt, *interval, s == *steps))
            return;
    }
}

} // namespace picbook
