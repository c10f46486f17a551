#include "DragEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "Spans.h"
#include "TransitionPacer.h"
#include <platform/Random.h>

#include <algorithm>
#include <cstdlib>

namespace picbook {

namespace {

// Adds the parts of a outside b to gaps.
void addDifference(DragGaps &gaps, const QRect &a, const QRect &b) {
    if (a.isEmpty())
        return;
    const QRect cut = a.intersected(b);
    auto add = [&gaps](const QRect &r) {
        if (!r.isEmpty() && gaps.count < static_cast<int>(gaps.rects.size()))
            gaps.rects[static_cast<size_t>(gaps.count++)] = r;
    };
    if (cut.isEmpty()) {
        add(a);
        return;
    }
    add(QRect(a.left(), a.top(), a.width(), cut.top() - a.top()));
    add(QRect(a.left(), cut.bottom() + 1, a.width(), a.bottom() - cut.bottom()));
    add(QRect(a.left(), cut.top(), cut.left() - a.left(), cut.height()));
    add(QRect(cut.right() + 1, cut.top(), a.right() - cut.right(), cut.height()));
}

} // namespace

DragDirection dragDirection(int variant) {
    const EightWay d = eightWayDirection(variant);
    return {d.x, d.y};
}

DragStep dragStep(int variant, int step, double fx, double fy, double wt, double ht) {
    const DragDirection d = dragDirection(variant);
    const double ax = std::abs(d.c * step) * fx;
    const double ay = std::abs(d.b * step) * fy;
    const int rax = roundEvenInt(ax);
    const int ray = roundEvenInt(ay);
    const int restX = roundEvenInt(wt - ax);
    const int restY = roundEvenInt(ht - ay);

    DragStep s;
    s.oldDest = QRect(d.c > 0 ? rax : 0, d.b > 0 ? ray : 0, restX, restY);
    s.oldSource = QPoint(d.c > 0 ? 0 : rax, d.b > 0 ? 0 : ray);

    const int newW = d.c != 0 ? rax : roundEvenInt(wt);
    const int newH = d.b != 0 ? ray : roundEvenInt(ht);
    s.newDest = QRect(d.c < 0 ? restX : 0, d.b < 0 ? restY : 0, newW, newH);
    s.newSource = QPoint(d.c > 0 ? restX : 0, d.b > 0 ? restY : 0);
    return s;
}

DragGaps dragGaps(const DragStep &step, QSize destSize, QSize oldSize, QSize newSize) {
    const QRect frame(QPoint(0, 0), destSize);
    const QRect oldPart = copiedArea(step.oldDest, step.oldSource, oldSize, destSize);
    const QRect newPart = copiedArea(step.newDest, step.newSource, newSize, destSize);
    DragGaps outsideOld;
    addDifference(outsideOld, frame, oldPart);
    DragGaps gaps;
    for (int k = 0; k < outsideOld.count; ++k)
        addDifference(gaps, outsideOld.rects[static_cast<size_t>(k)], newPart);
    return gaps;
}

void DragEffect::paintBackground(Surface &dest, const QRect &rect) {
    constexpr int kBandRows = 64;
    const QSize bandSize(dest.image().width(), kBandRows);
    if (!m_band || m_band->image().size() != bandSize)
        m_band = std::make_unique<Surface>(bandSize);
    if (m_band->backColor() != dest.backColor())
        m_band->setBackColor(dest.backColor());
    for (int y = rect.top(); y <= rect.bottom(); y += kBandRows)
        Surface::bitBlt(dest, rect.x(), y, rect.width(), std::min(kBandRows, rect.bottom() + 1 - y),
                        *m_band, rect.x(), 0, RasterOp::SrcCopy);
}

void DragEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto steps = readWholeKey(context, effect_settings::DragTimes);
    if (!steps)
        return;
    const auto interval = readWholeKey(context, effect_settings::DragInterval);
    if (!interval)
        return;
    if (*steps == 0) {
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    const double fx = boxes.scr.width() / static_cast<double>(*steps);
    const double fy = boxes.scr.height() / static_cast<double>(*steps);
    const int variant = pickVariant(context.random, 8);
    const double wt = boxes.tmp.width();
    const double ht = boxes.tmp.height();
    Surface &dest = boxes.dest;

    if (*steps >= 1) {
        // Nothing draws on tmp or puts a picture on dest during the move, so
        // clearing them once, before the first step, is the same as clearing
        // them at every step; the screen's own clearing is done by painting
        // the background where neither copy lands.
        boxes.tmp.clearPicture();
        boxes.tmp.clear();
        dest.clearPicture();
    }
    TransitionPacer pacer(context, name(), variant);
    for (long long i = 1; i <= *steps; ++i) {
        const DragStep step = dragStep(variant, static_cast<int>(i), fx, fy, wt, ht);
        // Each step paints the whole picture afresh from the two slides, so a
        // step too late to be shown is not painted: no pixel of it would reach
        // the screen, and on a 4K screen the painting alone takes longer than
        // the interval.
        if (!pacer.nextStepShows(*interval, i == *steps)) {
            if (!pacer.endStep(dest, QRect(), *interval, false))
                return;
            continue;
        }
        // Every step moves the whole picture, so the only saving is to paint
        // the background colour where neither copy lands instead of clearing
        // the whole screen first.
        const DragGaps gaps = dragGaps(step, dest.image().size(), boxes.tmp2.image().size(),
                                       boxes.scr.image().size());
        for (int k = 0; k < gaps.count; ++k)
            paintBackground(dest, gaps.rects[static_cast<size_t>(k)]);
        Surface::bitBlt(dest, step.oldDest.x(), step.oldDest.y(), step.oldDest.width(),
                        step.oldDest.height(), boxes.tmp2, step.oldSource.x(), step.oldSource.y(),
                        RasterOp::SrcCopy);
        Surface::bitBlt(dest, step.newDest.x(), step.newDest.y(), step.newDest.width(),
                        step.newDest.height(), boxes.scr, step.newSource.x(), step.newSource.y(),
                        RasterOp::SrcCopy);
        if (!pacer.endStep(dest, std::nullopt, *interval, i == *steps))
            return;
    }
}

} // namespace picbook
