#include "LineTransformEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "LineTransformGeometry.h"
#include "TransitionPacer.h"
#include <platform/Clock.h>
#include <slide/Surface.h>

#include <algorithm>

namespace picbook {

namespace {

constexpr std::int64_t kPassPauseMs = 500;
// A million lines already cut a 4K picture far below one pixel; more would
// only exhaust memory for the edge tables.
constexpr long long kMaxLines = 1LL << 20;
// Rows of picture copied for all columns before moving further down: few
// enough that the band's rows of both pictures stay in the first-level cache
// (rows a whole number of pages apart or nearly so compete for its sets).
constexpr int kColumnBand = 8;
const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");
const QString kOutOfMemory = QStringLiteral("Out of memory");

void copyFromNew(Surface &dest, const Surface &scr, const QRect &r, QPoint src) {
    Surface::bitBlt(dest, r.x(), r.y(), r.width(), r.height(), scr, src.x(), src.y(),
                    RasterOp::SrcCopy);
}

} // namespace

void LineTransformEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto times = readWholeKey(context, effect_settings::LineTransformTimes);
    if (!times)
        return;
    const auto interval = readWholeKey(context, effect_settings::LineTransformInterval);
    if (!interval)
        return;
    const auto columns = readWholeKey(context, effect_settings::LineNumberX);
    if (!columns)
        return;
    const auto rows = readWholeKey(context, effect_settings::LineNumberY);
    if (!rows)
        return;
    // The increments divide by every count before a variant is drawn.
    if (*times == 0 || *columns == 0 || *rows == 0) {
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    if (*columns < 1 || *rows < 1) {
        reportEffectFailure(context, kSubscriptOutOfRange);
        return;
    }
    if (*columns > kMaxLines || *rows > kMaxLines) {
        reportEffectFailure(context, kOutOfMemory);
        return;
    }
    m_interval = *interval;
    const Surface &scr = boxes.scr;
    const LineGeometry g = makeLineGeometry(boxes.dest.width(), boxes.dest.height(), scr.width(),
                                            scr.height(), static_cast<int>(*columns),
                                            static_cast<int>(*rows), static_cast<int>(*times));
    const int variant = pickVariant(context.random, kLineTransformVariants);
    // Each step has its interval and the 1 ms that follows it on the schedule.
    TransitionPacer pacer(context, name(), variant);
    if (variant < kLineFirstSliding)
        runInterleaved(variant, g, boxes, pacer);
    else
        runSliding(variant, g, static_cast<int>(*times), boxes, pacer);
}

void LineTransformEffect::runInterleaved(int variant, const LineGeometry &g, EffectBoxes &boxes,
                                         TransitionPacer &pacer) {
    const std::vector<LinePass> passes = interleavedPlan(variant, g.lx, g.ly);
    for (size_t p = 0; p < passes.size(); ++p) {
        if (p > 0 && !pacer.pause(kPassPauseMs))
            return;
        int previous = 0;
        const std::vector<int> &keys = passes[p].keys;
        for (size_t n = 0; n < keys.size(); ++n) {
            const int k = keys[n];
            // A sweep or the span between two fronts grows from the last
            // step's: only its new part is copied.
            const LineRects rects = interleavedChanges(passes[p].kind, k, previous, g);
            for (const QRect &r : rects)
                copyFromNew(boxes.dest, boxes.scr, r, r.topLeft());
            const bool last = p + 1 == passes.size() && n + 1 == keys.size();
            if (!pacer.endStep(boxes.dest, rects.bounds(), m_interval + 1, last))
                return;
            previous = k;
        }
    }
}

void LineTransformEffect::runSliding(int variant, const LineGeometry &g, int steps,
                                     EffectBoxes &boxes, TransitionPacer &pacer) {
    const std::vector<SlidePass> passes = slidePlan(variant);
    for (size_t p = 0; p < passes.size(); ++p) {
        if (p > 0 && !pacer.pause(kPassPauseMs))
            return;
        const SlidePass &pass = passes[p];
        const bool rowsMove = (pass.odd ? *pass.odd : *pass.even) == SlideFrom::Left ||
                              (pass.odd ? *pass.odd : *pass.even) == SlideFrom::Right;
        const int lines = rowsMove ? g.ly : g.lx;
        for (int s = 1; s <= steps; ++s) {
            m_moves.clear();
            for (int k = 1; k <= lines; ++k) {
                const std::optional<SlideFrom> &from = k % 2 == 1 ? pass.odd : pass.even;
                if (from)
                    m_moves.push_back(slideMove(*from, k, s, g));
            }
            const QRect changed = copyMoves(boxes, rowsMove);
            const bool last = p + 1 == passes.size() && s == steps;
            if (!pacer.endStep(boxes.dest, changed, m_interval + 1, last))
                return;
        }
    }
}

QRect LineTransformEffect::copyMoves(EffectBoxes &boxes, bool rowsMove) const {
    QRect changed;
    for (const LineMove &m : m_moves)
        changed |= m.dest;
    if (rowsMove) {
        for (const LineMove &m : m_moves)
            copyFromNew(boxes.dest, boxes.scr, m.dest, m.src);
        return changed;
    }
    // Columns are narrow and tall: copied one after the other, every row of
    // every column would land on another memory page. Going down the picture
    // in bands of rows, all columns of a band share the pages they touch.
    // The columns never overlap, so the order of the copies does not matter.
    const int bottom = std::min(changed.bottom() + 1, boxes.dest.image().height());
    for (int y = std::max(0, changed.top()); y < bottom; y += kColumnBand) {
        const QRect band(0, y, boxes.dest.image().width(), kColumnBand);
        for (const LineMove &m : m_moves) {
            const QRect part = m.dest & band;
            if (!part.isEmpty())
                copyFromNew(boxes.dest, boxes.scr, part,
                            m.src + (part.topLeft() - m.dest.topLeft()));
        }
    }
    return changed;
}

} // namespace picbook
