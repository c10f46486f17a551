/*
 * Gives the two mask shapes and their colouring for step i of the masked wipe variants 18 to 21.
 * The iris variants (18, 19) are discs whose radii change linearly with the step. The clock
 * variants (20, 21) are pie sectors that sweep out from the 3 o'clock ray. Step 0 of every variant
 * returns the pass-through pair that leaves the screen untouched.
 */
#include "WipeMask.h"

#include <algorithm>
#include <limits>

namespace picbook {

namespace {

// An infinite radius makes a disc that covers every pixel, so iris closing starts from a fully
// covered frame.
constexpr double kInfinite = std::numeric_limits<double>::infinity();

WipeShape disc(double radius) {
    return {false, radius, 0.0f, 0.0f};
}

WipeShape sector(double radius, double start, double end) {
    return {true, radius, static_cast<float>(start), static_cast<float>(end)};
}

} // namespace

WipeMasks wipeMasks(int variant, int i, int steps, double halfDiagonal) {
    const double r = halfDiagonal;
    const double t = steps;
    WipeMasks m;
    switch (variant) {
    case 18: // iris opening
        m.aWhiteShape = true;
        m.bWhiteShape = false;
        if (i == 0)
            return {disc(-1), true, disc(-1), false};
        // With t = 100, i = 10 and r = 500, mask A is a disc of radius 200 and mask B one of
        // radius 100. A reaches the half-diagonal when i = t / 4.
        m.a = disc(4.0 * i * r / t);
        m.b = disc(2.0 * i * r / t);
        return m;
    case 19: // iris closing
        if (i == 0)
            return {disc(kInfinite), false, disc(kInfinite), true};
        // Once 2i passes t, both radii turn negative, which the shapes read as empty.
        m.a = disc((t - 2.0 * i) * r / t);
        m.aWhiteShape = false;
        m.b = disc(2.0 * (t - 2.0 * i) * r / t);
        m.bWhiteShape = true;
        return m;
    case 20: // clock, counter-clockwise
        if (i == 0)
            return {disc(-1), true, disc(-1), false};
        m.a = sector(r, 0.0, std::min(4.0 * kWipeTwoPi * i / t, kWipeTwoPi));
        m.b = sector(r, 0.0, 2.0 * kWipeTwoPi * i / t);
        return m;
    default: // 21, clock, clockwise
        if (i == 0)
            return {disc(-1), true, disc(-1), false};
        // Once 4i reaches steps, the start angle would fall to zero or below, so mask A becomes
        // the whole disc instead.
        m.a =
            4 * i < steps ? sector(r, kWipeTwoPi - 4.0 * kWipeTwoPi * i / t, kWipeTwoPi) : disc(r);
        m.b = sector(r, kWipeTwoPi - 2.0 * kWipeTwoPi * i / t, kWipeTwoPi);
        return m;
    }
}

} // namespace picbook
