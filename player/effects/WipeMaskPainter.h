#pragma once

#include <player/effects/effects_export.h>

#include "WipeMask.h"

#include <QRect>

namespace picbook {

class Surface;

// Draws one step of an iris or clock wipe onto the screen. The step's
// meaning is the mask pipeline: mask A (shape on the scratch box), the new
// slide ANDed with it, mask B, the screen ANDed with mask B, then the masked
// new slide ORed over the screen. That pipeline is idempotent per pixel, so
// only pixels whose masks differ from the previous step's can change; this
// painter finds those along each row and applies the pipeline's outcome to
// them with row-sized block transfers (OR, copy, or black), never touching
// the rest of the picture. Each row is cut where any of the four shapes (both
// masks, this step and the last) begins or ends, so the work per row does not
// grow with the picture's width.
class EFFECTS_EXPORT WipeMaskPainter {
public:
    // Turns the frame of the `before` masks into the frame of the `now` masks
    // on dest, reading the new slide from scr. black must be a box of dest's
    // size; it is cleared to black the first time a black pixel is needed.
    // Returns the rectangle that changed (empty when none).
    QRect paint(Surface &dest, const Surface &scr, Surface &black, const WipeMasks &before,
                const WipeMasks &now);

private:
    bool m_blackReady = false;
};

} // namespace picbook
