#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"
#include "LineTransformGeometry.h"

#include <QRect>
#include <cstdint>
#include <vector>

namespace picbook {

// Brings the new slide in line by line, in 20 variants drawn at random:
// every second column or row uncovered in place and the rest following one by
// one or as a sweep (0-9), or lines sliding in from the sides (10-19).
// Section "LineTransform": T steps per sliding pass ("LineTransformTimes(How
// many loop times to finish?)", 100), P ms per step at least
// ("LineTransformInterval(ms)(How many milliseconds would computer relax
// between two process)", 20, plus 1 ms), Lx columns ("LineNumber_X(How many
// lines at horizontal)", 100) and Ly rows ("LineNumber_Y(How many lines at
// vertical)", 80). Two-pass variants pause 500 ms between their passes.
class TransitionPacer;

class EFFECTS_EXPORT LineTransformEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("LineTransform"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;

private:
    void runInterleaved(int variant, const LineGeometry &g, EffectBoxes &boxes,
                        TransitionPacer &pacer);
    void runSliding(int variant, const LineGeometry &g, int steps, EffectBoxes &boxes,
                    TransitionPacer &pacer);
    // Copies the moves of one step; returns the rectangle they cover.
    QRect copyMoves(EffectBoxes &boxes, bool rowsMove) const;

    long long m_interval = 0;
    std::vector<LineMove> m_moves; // the copies of one sliding step, reused
};

} // namespace picbook
