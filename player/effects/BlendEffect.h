#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <array>

namespace picbook {

// One band of the sweeping variants: its first pixel and its extent (pixels).
struct EFFECTS_EXPORT BlendBand {
    int start = 0;
    int length = 0;
    bool operator==(const BlendBand &) const = default;
};

inline constexpr int kBlendBands = 80;
using BlendBands = std::array<BlendBand, kBlendBands>;

// The 80 bands across an extent of `extent` pixels: band j (1-based) starts at
// round(extent * (j - 1) / 80) and reaches the next start; the last one is
// round(extent - start) long. Rounding halves to even.
[[nodiscard]] EFFECTS_EXPORT BlendBands blendBands(double extent);

// Alpha of the whole picture at step i with step size s = 255 / T: floor(s * i).
[[nodiscard]] EFFECTS_EXPORT int blendStepAlpha(double stepSize, long long step);

// Alpha of band j (1-based) for the sweeping variant 1..4 at base alpha c:
// min(255, round(c * (k / 80 * 5 + 1))), with k = 80 - j for the variants that
// sweep from the left or top (1, 3) and k = j for the others (2, 4).
[[nodiscard]] EFFECTS_EXPORT int blendBandAlpha(int c, int j, int variant);

// Fades the new slide (scr) over the old one on dest, over the whole picture
// (variant 0) or in 80 bands whose leading band fades first: columns from the
// left (1) or right (2), rows from the top (3) or bottom (4). T steps (key
// "BlendTimes(How many loop times to finish?)" of section Blend, default 400),
// each refreshed and followed by 50 ms of sleep. Leaves tmp and tmp2 alone.
class EFFECTS_EXPORT BlendEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("Blend"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;
};

} // namespace picbook
