#include "BlendEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "TransitionPacer.h"
#include <platform/Clock.h>
#include <slide/Surface.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace picbook {

namespace {

constexpr std::int64_t kStepPauseMs = 50;

// The rectangles of one step: each band's rectangle of the new slide onto the
// same rectangle of the screen, across the full other extent.
void bandRects(std::vector<BlendRect> &rects, const BlendBands &bands, bool columns, int across,
               int c, int variant) {
    rects.clear();
    for (int j = 1; j <= kBlendBands; ++j) {
        const BlendBand &b = bands[j - 1];
        const QRect r =
            columns ? QRect(b.start, 0, b.length, across) : QRect(0, b.start, across, b.length);
        rects.push_back({r, r, blendBandAlpha(c, j, variant)});
    }
}

} // namespace

BlendBands blendBands(double extent) {
    BlendBands bands;
    for (int j = 1; j <= kBlendBands; ++j)
        bands[j - 1].start = roundEvenInt(extent * (j - 1) / kBlendBands);
    for (int j = 1; j < kBlendBands; ++j)
        bands[j - 1].length = bands[j].start - bands[j - 1].start;
    bands[kBlendBands - 1].length = roundEvenInt(extent - bands[kBlendBands - 1].start);
    return bands;
}

int blendStepAlpha(double stepSize, long long step) {
    return static_cast<int>(std::floor(stepSize * static_cast<double>(step)));
}

int blendBandAlpha(int c, int j, int variant) {
    const int k = (variant == 1 || variant == 3) ? kBlendBands - j : j;
    const double a = roundEven(c * (static_cast<double>(k) / kBlendBands * 5 + 1));
    return static_cast<int>(std::min(255.0, a));
}

void BlendEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto times = readWholeKey(context, effect_settings::BlendTimes);
    if (!times)
        return;
    const int variant = pickVariant(context.random, 5);
    Surface &scr = boxes.scr;
    Surface &dest = boxes.dest;
    const double w = dest.width(), h = dest.height();
    const bool columns = variant == 1 || variant == 2;
    const BlendBands bands = blendBands(columns ? w : h);
    dest.keepImageAsPicture();
    if (*times == 0) {
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    const double stepSize = 255.0 / static_cast<double>(*times);
    const QRect whole(0, 0, roundEvenInt(w), roundEvenInt(h));
    const QRect source(0, 0, roundEvenInt(scr.width()), roundEvenInt(scr.height()));

    std::vector<BlendRect> rects;
    rects.reserve(kBlendBands);
    TransitionPacer pacer(context, name(), variant);
    for (long long i = 1; i <= *times; ++i) {
        const int c = blendStepAlpha(stepSize, i);
        if (variant == 0) {
            rects.assign(1, {whole, source, c});
        } else {
            bandRects(rects, bands, columns, columns ? whole.height() : whole.width(), c, variant);
        }
        // Restoring the old slide and blending the new one over it, in one
        // pass when the rectangles tile the picture.
        if (!dest.clearAndBlend(scr, rects)) {
            reportEffectFailure(context, kInvalidCall);
            return;
        }
        // Each step has 50 ms on the schedule, its drawing included, so the
        // fade lasts T x 50 ms on any screen.
        if (!pacer.endStep(dest, std::nullopt, kStepPauseMs, i == *times))
            return;
    }
}

} // namespace picbook
