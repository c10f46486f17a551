#include "ShutterEffect.h"

#include "EffectMath.h"

namespace picbook {

namespace {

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

} // namespace picbook
