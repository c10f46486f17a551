#pragma once

#include "TextOverlay.h"
#include <slide/slide_export.h>

#include <vector>

namespace picbook {
class Surface;
}

namespace picbook::slide {

// Longest overlay line printed; the rest would lie far beyond any screen.
inline constexpr int kMaxLineLength = 4096;
// Font sizes beyond this (points) are taken as this.
inline constexpr double kMaxFontPoints = 1000.0;
// Overlay positions beyond +-this many per cent cannot be seen; such
// overlays are skipped.
inline constexpr double kMaxTextPercent = 1000.0;

// Prints the visible overlays, in order, onto the surface: each at its
// per cent of the whole surface, line below line from the same left edge,
// transparent, in its font and colour. A font or colour value an overlay
// does not have leaves the surface's as it was, so it carries over from the
// previous overlay (of this or an earlier slide). The player's slides and the
// designer's preview are both painted by this one routine.
SLIDE_EXPORT void paintOverlays(Surface &surface, const std::vector<TextOverlay> &overlays);

} // namespace picbook::slide
