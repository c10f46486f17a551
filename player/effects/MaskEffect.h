#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <QPoint>
#include <QRect>
#include <array>

namespace picbook {

// One block copy of a mask step into dest: from the new slide (scr) or from
// the old one (tmp2), taking the w x h rectangle at source.
struct EFFECTS_EXPORT MaskCopy {
    enum class From { NewSlide, OldSlide };
    From from = From::NewSlide;
    QRect dest;
    QPoint source;
};

// The copies of one step, in drawing order.
struct EFFECTS_EXPORT MaskStep {
    std::array<MaskCopy, 3> copies{};
    int count = 0;
};

// Sizes of a mask transition: w, h of dest, wt, ht of tmp, and the distances
// per step fx = Ws / T, fy = Hs / T.
struct EFFECTS_EXPORT MaskGeometry {
    double w = 0;
    double h = 0;
    double wt = 0;
    double ht = 0;
    double fx = 0;
    double fy = 0;
};

inline constexpr int kMaskVariants = 12;

// Variants 0..7 slide the new slide in (right, right-up, up, left-up, left,
// left-down, down, right-down); 8 and 10 open the old slide like doors
// (sideways, up and down), 9 and 11 close the new slide's halves over it.
[[nodiscard]] EFFECTS_EXPORT MaskStep maskStep(int variant, long long step, const MaskGeometry &g);

// Changes slides by moving picture parts over the screen. Section "Mask".
class EFFECTS_EXPORT MaskEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("Mask"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;
};

} // namespace picbook
