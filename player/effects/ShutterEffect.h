#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"
#include "Spans.h"

#include <QRect>

namespace picbook {

// One shutter transition: variant v (0 vertical slats opening rightwards,
// 1 horizontal downwards, 2 vertical leftwards, 3 horizontal upwards),
// graded (slats open at graded speeds), n slats, w x h the size of dest and
// the base growth per step sx, sy in pixels (source size / (n * T)).
struct EFFECTS_EXPORT ShutterGeometry {
    int variant = 0;
    bool graded = false;
    long long n = 1;
    double w = 0;
    double h = 0;
    double sx = 0;
    double sy = 0;
};

inline constexpr int kShutterVariants = 4;

[[nodiscard]] inline bool shutterVertical(int variant) {
    return variant % 2 == 0;
}

// Slat j (1..n) at step i (0..T) along the axis it opens on: x for vertical
// slats, y for horizontal ones. Step 0 is the closed slat.
[[nodiscard]] EFFECTS_EXPORT Span shutterSlatSpan(const ShutterGeometry &g, long long slat,
                                                  long long step);

// The rectangle of slat j at step i, copied from the new slide to the same
// place on the screen.
[[nodiscard]] EFFECTS_EXPORT QRect shutterSlat(const ShutterGeometry &g, long long slat,
                                               long long step);

// The widest slat of step i, before rounding (the one that opens fastest).
[[nodiscard]] EFFECTS_EXPORT double shutterWidestSlat(const ShutterGeometry &g, long long step);

// Uncovers the new slide through parallel slats, like a blind opening.
// Section "Shutter".
class EFFECTS_EXPORT ShutterEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("Shutter"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;
};

} // namespace picbook
