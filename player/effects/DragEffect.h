#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"
#include <slide/Surface.h>

#include <QPoint>
#include <QRect>
#include <array>
#include <memory>

namespace picbook {

// Direction of a drag: c moves the pictures right (1) or left (-1), b down (1)
// or up (-1); 0 keeps an axis still.
struct EFFECTS_EXPORT DragDirection {
    int c = 0;
    int b = 0;
};

// The two block copies of one drag step: the old slide, moved, from tmp2 and
// the new slide, following it in, from scr. Rectangles are in dest pixels,
// sources are the top-left corners in the source surfaces.
struct EFFECTS_EXPORT DragStep {
    QRect oldDest;
    QPoint oldSource;
    QRect newDest;
    QPoint newSource;
};

// The rectangles of dest that neither copy of a step covers.
struct EFFECTS_EXPORT DragGaps {
    std::array<QRect, 16> rects{};
    int count = 0;
};

// v = 0..7: right, right-up, up, left-up, left, left-down, down, right-down.
[[nodiscard]] EFFECTS_EXPORT DragDirection dragDirection(int variant);

// Step i (1..T) of variant v; fx and fy are the distances per step in pixels
// (source size / T), wt and ht the size of the scratch surface.
[[nodiscard]] EFFECTS_EXPORT DragStep dragStep(int variant, int step, double fx, double fy,
                                               double wt, double ht);

// The part of a destSize frame left uncovered by both copies of step, which
// shows the destination's background colour; the copies are clipped to their
// sources, the old slide of oldSize and the new one of newSize.
[[nodiscard]] EFFECTS_EXPORT DragGaps dragGaps(const DragStep &step, QSize destSize, QSize oldSize,
                                               QSize newSize);

// Pushes the old slide off the screen while the new slide follows it in from
// the opposite side, in one of eight directions. Section "Drag".
class EFFECTS_EXPORT DragEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("Drag"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;

private:
    // Paints rect of dest in its background colour, as clearing it would.
    void paintBackground(Surface &dest, const QRect &rect);

    // A band of the background colour, a few rows high and as wide as the
    // screen, kept for the whole move; strips are painted from it in bands.
    std::unique_ptr<Surface> m_band;
};

} // namespace picbook
