#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"
#include "WipeMaskPainter.h"

namespace picbook {

// Uncovers the new slide in place through a shape that grows step by step:
// 22 variants (edge and corner wipes, boxes, bands, iris and clock masks),
// one drawn at random. Section "Wipe": T steps ("WipeTimes(How many loop
// times to finish?)", default 200), each paced to at least P ms ("WipeInterval
// (ms)(How many milliseconds would computer relax between two process)",
// default 20). The masked variants stop after T / 2 steps. Each step copies
// only the pixels that change; the frames are those of copying the variant's
// whole shapes every step.
class EFFECTS_EXPORT WipeEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("Wipe"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;

private:
    WipeMaskPainter m_maskPainter;
};

} // namespace picbook
