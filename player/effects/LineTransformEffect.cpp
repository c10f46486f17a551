#include "LineTransformEffect.h"

#include "EffectMath.h"
#include "EffectSupport.h"
#include "LineTransformGeometry.h"
#include <platform/Clock.h>
#include <slide/Surface.h>

#include <algorithm>

namespace picbook {

namespace {

const QString kSection = QStringLiteral("LineTransform");
const QString kTimesKey = QStringLiteral("LineTransformTimes(How many loop times to finish?)");
const QString kIntervalKey = QStringLiteral(
    "LineTransformInterval(ms)(How many milliseconds would computer relax between two process)");
const QString kColumnsKey = QStringLiteral("LineNumber_X(How many lines at horizontal)");
const QString kRowsKey = QStringLiteral("LineNumber_Y(How many lines at vertical)");
constexpr long long kDefaultTimes = 100;
constexpr long long kDefaultInterval = 20;
constexpr long long kDefaultColumns = 100;
constexpr long long kDefaultRows = 80;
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
    const auto times = readWholeKey(context, kSection, kTimesKey, kDefaultTimes);
    if (!times)
        return;
    const auto interval = readWholeKey(context, kSection, kIntervalKey, kDefaultInterval);
    if (!interval)
        return;
    const auto columns = readWholeKey(context, kSection, kColumnsKey, kDefaultColumns);
    if (!columns)
        return;
    const auto rows = readWholeKey(context, kSection, kRowsKey, kDefaultRows);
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
    if (variant < kLineFirstSliding)
        runInterleaved(variant, g, boxes, context);
    else
        runSliding(variant, g, static_cast<int>(*times), boxes, context);
}

void LineTransformEffect::runInterleaved(int variant, const LineGeometry &g, EffectBoxes &boxes,
                                         EffectContext &context) {
    const std::vector<LinePass> passes = interleavedPlan(variant, g.lx, g.ly);
    for (size_t p = 0; p < passes.size(); ++p) {
        if (p > 0)
            context.clock.sleep(kPassPauseMs);
        int previous = 0;
        for (int k : passes[p].keys) {
            const std::int64_t start = stepStart(context);
            // A sweep or the span between two fronts grows from the last
            // step's: only its new part is copied.
            const LineRects rects = interleavedChanges(passes[p].kind, k, previous, g);
            for (const QRect &r : rects)
                copyFromNew(boxes.dest, boxes.scr, r, r.topLeft());
            endStep(boxes.dest, rects.bounds(), context, start);
            previous = k;
        }
    }
}

void LineTransformEffect::runSliding(int variant, const LineGeometry &g, int steps,
                                     EffectBoxes &boxes, EffectContext &context) {
    const std::vector<SlidePass> passes = slidePlan(variant);
    for (size_t p = 0; p < passes.size(); ++p) {
        if (p > 0)
            context.clock.sleep(kPassPauseMs);
        const SlidePass &pass = passes[p];
        const bool rowsMove = (pass.odd ? *pass.odd : *pass.even) == SlideFrom::Left ||
                              (pass.odd ? *pass.odd : *pass.even) == SlideFrom::Right;
        const int lines = rowsMove ? g.ly : g.lx;
        for (int s = 1; s <= steps; ++s) {
            const std::int64_t start = stepStart(context);
            m_moves.clear();
            for (int k = 1; k <= lines; ++k) {
                const std::optional<SlideFrom> &from = k % 2 == 1 ? pass.odd : pass.even;
                if (from)
                    m_moves.push_back(slideMove(*from, k, s, g));
            }
            endStep(boxes.dest, copyMoves(boxes, rowsMove), context, start);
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

void LineTransformEffect::endStep(Surface &dest, const QRect &changed, EffectContext &context,
                                  std::int64_t start) {
    dest.refresh(changed & dest.image().rect());
    context.processEvents();
    pace(context.clock, start, m_interval);
    context.clock.sleep(1);
}

} // namespace picbook
