#pragma once

#include <player/effects/effects_export.h>

#include <array>

namespace picbook {

// The full turn as the iris and clock wipes write it.
inline constexpr double kWipeTwoPi = 6.28318530717958;

// One filled shape of a mask, centred on the picture: a disc of the given
// radius (negative: nothing; infinite: everything), or a pie sector of
// radius r from start to end (radians, counter-clockwise from 3 o'clock, as
// single-precision values; equal angles make a full disc).
struct EFFECTS_EXPORT WipeShape {
    bool sector = false;
    double radius = -1;
    float start = 0;
    float end = 0;
};

// The two masks of a step of a masked variant (18-21). whiteShape says
// whether the shape is white on black (true) or black on white (false).
struct EFFECTS_EXPORT WipeMasks {
    WipeShape a;
    bool aWhiteShape = true;
    WipeShape b;
    bool bWhiteShape = false;
};

// The masks of step i of variant 18-21 with t steps and half-diagonal r.
// Step 0 gives masks that leave every pixel as it is (mask A black, mask B
// white everywhere), the state before the first step.
[[nodiscard]] EFFECTS_EXPORT WipeMasks wipeMasks(int variant, int i, int steps,
                                                 double halfDiagonal);

// What a mask pair does to a screen pixel d under a new-slide pixel s:
// (d AND maskB) OR (s AND maskA).
enum class MaskOp {
    Keep,  // mask B white, mask A black: d
    Paint, // both white: d OR s
    Copy,  // mask B black, mask A white: s
    Black, // both black: black
};

[[nodiscard]] inline MaskOp maskOp(bool aWhite, bool bWhite) {
    if (bWhite)
        return aWhite ? MaskOp::Paint : MaskOp::Keep;
    return aWhite ? MaskOp::Copy : MaskOp::Black;
}

} // namespace picbook
