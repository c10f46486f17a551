#pragma once

#include <slide/slide_export.h>

#include <QRect>
#include <QSize>
#include <optional>

namespace picbook::slide {

// The calculations of slide composition, in pixels. Rounding goes to the
// nearest whole number, halves to the even neighbour.

// percent of length: 10 % of 1024 is 102 (102.4), 80 % is 819 (819.2).
[[nodiscard]] SLIDE_EXPORT int percentOf(double percent, int length);

// The album's picture-view rectangle on a slide of the given size. A missing
// (null) percentage counts as 0; a percentage that is not finite counts as 0,
// and the rest are clamped to 0..100, so a damaged album cannot ask for a
// rectangle far beyond the slide. Left + width above 100 % is kept: the part
// beyond the slide's edge is simply not painted.
[[nodiscard]] SLIDE_EXPORT QRect viewRect(std::optional<double> xPercent,
                                          std::optional<double> yPercent,
                                          std::optional<double> wPercent,
                                          std::optional<double> hPercent, QSize slide);

// Where a source picture of size `source` lands in `rect`, aspect kept and
// centred: scaled down to fit both ways; scaled up to touch the rectangle only
// when enlarge is set. nullopt when there is nothing to paint (an empty source
// or an empty rectangle, which would divide by zero).
[[nodiscard]] SLIDE_EXPORT std::optional<QRect> fitRect(QSize source, const QRect &rect,
                                                        bool enlarge);

} // namespace picbook::slide
