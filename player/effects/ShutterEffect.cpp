#include "ShutterEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "TransitionPacer.h"
#include <platform/Random.h>
#include <slide/Surface.h>

namespace picbook {

namespace {

// A slat count below 1 cannot size the slat anchors.
const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");

// Size of slat j along its axis before rounding: the base size, plus for
// graded slats a share that is largest where the opening starts.
double slatSize(const ShutterGeometry &g, long long slat, double base) {
    const int k = g.graded ? 1 : 0;
    const double n = static_cast<double>(g.n);
    if (g.variant < 2) {
        const double q = static_cast<double>(g.n - slat) * 1.8;
        return base + k * base * q / n;
    }
    const double q = static_cast<double>(slat - 1) * 1.8;
    return base + k * q * base / n;
}

} // namespace

Span shutterSlatSpan(const ShutterGeometry &g, long long slat, long long step) {
    const bool vertical = shutterVertical(g.variant);
    const double extent = vertical ? g.w : g.h;
    const double base = static_cast<double>(step) * (vertical ? g.sx : g.sy);
    const double size = slatSize(g, slat, base);
    const double n = static_cast<double>(g.n);
    if (g.variant < 2) {
        const double anchor = extent * static_cast<double>(slat - 1) / n;
        return spanAt(roundEvenInt(anchor), roundEvenInt(size));
    }
    const double anchor = extent * static_cast<double>(slat) / n;
    return spanAt(roundEvenInt(anchor - size), roundEvenInt(size));
}

QRect shutterSlat(const ShutterGeometry &g, long long slat, long long step) {
    const Span s = shutterSlatSpan(g, slat, step);
    if (shutterVertical(g.variant))
        return {s.lo, 0, s.length(), roundEvenInt(g.h)};
    return {0, s.lo, roundEvenInt(g.w), s.length()};
}

double shutterWidestSlat(const ShutterGeometry &g, long long step) {
    const double base = static_cast<double>(step) * (shutterVertical(g.variant) ? g.sx : g.sy);
    return slatSize(g, g.variant < 2 ? 1 : g.n, base);
}

void ShutterEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto steps = readWholeKey(context, effect_settings::ShutterTimes);
    if (!steps)
        return;
    const auto interval = readWholeKey(context, effect_settings::ShutterInterval);
    if (!interval)
        return;
    const auto slats = readWholeKey(context, effect_settings::ShutterBlock);
    if (!slats)
        return;

    ShutterGeometry g;
    g.variant = pickVariant(context.random, kShutterVariants);
    g.graded = pickVariant(context.random, 2) == 0;
    const long long divisor = *slats * *steps;
    if (divisor == 0) {
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    if (*slats < 1) {
        reportEffectFailure(context, kSubscriptOutOfRange);
        return;
    }
    Surface &dest = boxes.dest;
    g.n = *slats;
    g.w = dest.width();
    g.h = dest.height();
    if (shutterVertical(g.variant))
        g.sx = boxes.scr.width() / static_cast<double>(divisor);
    else
        g.sy = boxes.scr.height() / static_cast<double>(divisor);
    const bool vertical = shutterVertical(g.variant);
    const Span across = spanAt(0, roundEvenInt(vertical ? g.h : g.w));

    if (*steps >= 1) {
        // Nothing draws on tmp during the transition, so clearing it once,
        // before the first step, is the same as clearing it at every step.
        boxes.tmp.clearPicture();
        boxes.tmp.clear();
    }
    TransitionPacer pacer(context, name(), g.variant);
    for (long long i = 1; i <= *steps; ++i) {
        // While even the fastest slat is under half a pixel nothing shows;
        // skipping the slats then keeps absurd slat counts from stalling.
        if (roundEvenInt(shutterWidestSlat(g, i)) > 0) {
            for (long long j = 1; j <= g.n; ++j) {
                // Every copy takes the new slide to the same place, so only the
                // part of a slat that was not open in the previous step changes.
                const Span now = shutterSlatSpan(g, j, i);
                for (const Span &run : subtract(now, shutterSlatSpan(g, j, i - 1))) {
                    const QRect r = vertical
                                        ? QRect(run.lo, across.lo, run.length(), across.length())
                                        : QRect(across.lo, run.lo, across.length(), run.length());
                    Surface::bitBlt(dest, r.x(), r.y(), r.width(), r.height(), boxes.scr, r.x(),
                                    r.y(), RasterOp::SrcCopy);
                }
            }
        }
        if (!pacer.endStep(dest, std::nullopt, *interval, i == *steps))
            return;
    }
}

} // namespace picbook
