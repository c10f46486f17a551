/*
 * Turns album percentages into a pixel rectangle and fits a picture size into a rectangle with its
 * aspect kept and centred. SlideComposer and SlidePictureTarget both call fitRect, so decoding and
 * painting agree on the placement.
 */
#include "SlideGeometry.h"

#include <algorithm>
#include <cmath>

namespace picbook::slide {

namespace {

// Examples: a null or NaN percentage gives 0, 250 gives 100 and -5 gives 0.
double sanePercent(std::optional<double> percent) {
    if (!percent || !std::isfinite(*percent))
        return 0.0;
    return std::clamp(*percent, 0.0, 100.0);
}

} // namespace

int percentOf(double percent, int length) {
    return static_cast<int>(std::nearbyint(percent * length / 100.0));
}

QRect viewRect(std::optional<double> xPercent, std::optional<double> yPercent,
               std::optional<double> wPercent, std::optional<double> hPercent, QSize slide) {
    return QRect(percentOf(sanePercent(xPercent), slide.width()),
                 percentOf(sanePercent(yPercent), slide.height()),
                 percentOf(sanePercent(wPercent), slide.width()),
                 percentOf(sanePercent(hPercent), slide.height()));
}

std::optional<QRect> fitRect(QSize source, const QRect &rect, bool enlarge) {
    if (source.width() <= 0 || source.height() <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    const double sw = source.width();
    const double sh = source.height();
    // The ratio is the larger shrink factor of the two axes. For example, 4000x3000 into 800x800
    // gives max(5, 3.75) = 5, so the result is 800x600 at y = top + 100.
    double ratio = sw / rect.width();
    ratio = std::max(ratio, sh / rect.height());
    // Without enlarge, a 400x300 source in 800x800 keeps ratio 1 rather than 0.5, and lands at
    // (200, 250) at its own size.
    if (!enlarge && ratio < 1.0)
        ratio = 1.0;
    const int nw = static_cast<int>(std::nearbyint(sw / ratio));
    const int nh = static_cast<int>(std::nearbyint(sh / ratio));
    // A very thin source can round to zero: 10000x1 into 100x100 gives ratio 100, so nh =
    // round(0.01) = 0.
    if (nw <= 0 || nh <= 0)
        return std::nullopt;
    const int x = static_cast<int>(std::nearbyint((rect.width() - nw) / 2.0)) + rect.left();
    const int y = static_cast<int>(std::nearbyint((rect.height() - nh) / 2.0)) + rect.top();
    return QRect(x, y, nw, nh);
}

} // namespace picbook::slide
