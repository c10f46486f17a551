#include "MaskEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "Spans.h"
#include "TransitionPacer.h"
#include <platform/Random.h>
#include <slide/Surface.h>

#include <cstdint>
#include <limits>

namespace picbook {

namespace {

MaskCopy copyOf(MaskCopy::From from, int dx, int dy, int w, int h, int sx, int sy) {
    return {from, QRect(dx, dy, w, h), QPoint(sx, sy)};
}

void copyTo(Surface &dest, const MaskCopy &c, const Surface &newSlide, const Surface &oldSlide) {
    const Surface &src = c.from == MaskCopy::From::NewSlide ? newSlide : oldSlide;
    Surface::bitBlt(dest, c.dest.x(), c.dest.y(), c.dest.width(), c.dest.height(), src,
                    c.source.x(), c.source.y(), RasterOp::SrcCopy);
}

// The run of a copy along the axis the doors move on.
Span runOf(const QRect &r, bool sideways) {
    return sideways ? spanAt(r.x(), r.width()) : spanAt(r.y(), r.height());
}

} // namespace

MaskStep maskStep(int variant, long long step, const MaskGeometry &g) {
    const double dx = static_cast<double>(step) * g.fx;
    const double dy = static_cast<double>(step) * g.fy;
    constexpr auto kNew = MaskCopy::From::NewSlide;
    constexpr auto kOld = MaskCopy::From::OldSlide;
    MaskStep s;
    auto add = [&s](const MaskCopy &c) { s.copies[static_cast<size_t>(s.count++)] = c; };

    if (variant >= 0 && variant < 8) {
        const EightWay d = eightWayDirection(variant);
        const int restX = roundEvenInt(g.wt - dx);
        const int restY = roundEvenInt(g.ht - dy);
        add(copyOf(kNew, d.x < 0 ? restX : 0, d.y < 0 ? restY : 0,
                   d.x != 0 ? roundEvenInt(dx) : roundEvenInt(g.wt),
                   d.y != 0 ? roundEvenInt(dy) : roundEvenInt(g.ht), d.x > 0 ? restX : 0,
                   d.y > 0 ? restY : 0));
        return s;
    }

    const int a = roundEvenInt(g.w / 2);
    const int b = roundEvenInt(g.h / 2);
    const int fullW = roundEvenInt(g.w);
    const int fullH = roundEvenInt(g.h);
    switch (variant) {
    case 8: {
        const int halfW = roundEvenInt((g.w - dx) / 2);
        add(copyOf(kNew, 0, 0, fullW, fullH, 0, 0));
        add(copyOf(kOld, 0, 0, halfW, fullH, roundEvenInt(dx / 2), 0));
        add(copyOf(kOld, roundEvenInt((dx + g.w) / 2), 0, halfW, fullH, a, 0));
        break;
    }
    case 9: {
        const int halfW = roundEvenInt(dx / 2);
        add(copyOf(kNew, 0, 0, halfW, fullH, roundEvenInt((g.w - dx) / 2), 0));
        add(copyOf(kNew, roundEvenInt(g.w - dx / 2), 0, halfW, fullH, a, 0));
        break;
    }
    case 10: {
        const int halfH = roundEvenInt((g.h - dy) / 2);
        add(copyOf(kNew, 0, 0, fullW, fullH, 0, 0));
        add(copyOf(kOld, 0, 0, fullW, halfH, 0, roundEvenInt(dy / 2)));
        add(copyOf(kOld, 0, roundEvenInt((dy + g.h) / 2), fullW, halfH, 0, b));
        break;
    }
    case 11: {
        const int halfH = roundEvenInt(dy / 2);
        add(copyOf(kNew, 0, 0, fullW, halfH, 0, roundEvenInt((g.h - dy) / 2)));
        add(copyOf(kNew, 0, roundEvenInt(g.h - dy / 2), fullW, halfH, 0, b));
        break;
    }
    default:
        break;
    }
    return s;
}

void MaskEffect::run(EffectBoxes &boxes, EffectContext &context) {
    // The step counter is a 16-bit count: a larger T would overflow it part-way
    // through, so it is refused before anything is drawn.
    const auto steps =
        readWholeKey(context, effect_settings::MaskTimes, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int16_t>::max());
    if (!steps)
        return;
    const auto interval = readWholeKey(context, effect_settings::MaskInterval);
    if (!interval)
        return;
    if (*steps == 0) {
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    Surface &dest = boxes.dest;
    const MaskGeometry g{static_cast<double>(dest.width()),
                         static_cast<double>(dest.height()),
                         static_cast<double>(boxes.tmp.width()),
                         static_cast<double>(boxes.tmp.height()),
                         boxes.scr.width() / static_cast<double>(*steps),
                         boxes.scr.height() / static_cast<double>(*steps)};
    const int variant = pickVariant(context.random, kMaskVariants);
    const bool opening = variant == 8 || variant == 10;
    const bool sideways = variant == 8;
    // Pixels between the doors of the previous step, which show the new slide
    // already and stay uncovered as the doors open further.
    Span shown;

    if (*steps >= 1) {
        // Nothing draws on tmp during the transition, so clearing it once,
        // before the first step, is the same as clearing it at every step.
        boxes.tmp.clearPicture();
        boxes.tmp.clear();
    }
    TransitionPacer pacer(context, name(), variant);
    for (long long i = 1; i <= *steps; ++i) {
        const MaskStep step = maskStep(variant, i, g);
        // What a sliding step changed: only its copies need to reach the
        // screen, a strip instead of the whole 4K picture.
        std::optional<QRect> changed;
        if (!opening) {
            changed = QRect();
            for (int k = 0; k < step.count; ++k) {
                const MaskCopy &copy = step.copies[static_cast<size_t>(k)];
                copyTo(dest, copy, boxes.scr, boxes.tmp2);
                *changed |= copy.dest;
            }
        } else {
            // The whole new slide, then both old halves over it: copying the
            // new slide only where no half lands, and not where it shows
            // already, leaves the same picture.
            const QRect whole = step.copies[0].dest;
            // What a half really covers: its copy is clipped to the old slide.
            auto covered = [&](const MaskCopy &half) {
                return runOf(copiedArea(half.dest, half.source, boxes.tmp2.image().size(),
                                        dest.image().size()),
                             sideways);
            };
            const Span first = covered(step.copies[1]);
            const Span second = covered(step.copies[2]);
            SpanList<8> uncovered;
            uncovered.add(runOf(whole, sideways));
            uncovered = subtract(subtract(subtract(uncovered, first), second), shown);
            for (const Span &run : uncovered) {
                const QRect r = sideways ? QRect(run.lo, whole.y(), run.length(), whole.height())
                                         : QRect(whole.x(), run.lo, whole.width(), run.length());
                copyTo(dest, {MaskCopy::From::NewSlide, r, r.topLeft()}, boxes.scr, boxes.tmp2);
            }
            copyTo(dest, step.copies[1], boxes.scr, boxes.tmp2);
            copyTo(dest, step.copies[2], boxes.scr, boxes.tmp2);
            shown = {first.empty() ? 0 : first.hi,
                     second.empty() ? runOf(whole, sideways).hi : second.lo};
        }
        if (!pacer.endStep(dest, changed, *interval, i == *steps))
            return;
    }
}

} // namespace picbook
