#include "WipeEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "TransitionPacer.h"
#include "WipeGeometry.h"
#include "WipeMask.h"
#include <platform/Clock.h>
#include <slide/Surface.h>

#include <cmath>
#include <limits>

namespace picbook {

namespace {} // namespace

void WipeEffect::run(EffectBoxes &boxes, EffectContext &context) {
    // The step counter is a 16-bit count, as Mask's: a larger T would overflow
    // it part-way, so it is refused before anything is drawn.
    const auto times =
        readWholeKey(context, effect_settings::WipeTimes, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int16_t>::max());
    if (!times)
        return;
    const auto interval = readWholeKey(context, effect_settings::WipeInterval);
    if (!interval)
        return;
    if (*times == 0) { // the step sizes divide by T
        reportEffectFailure(context, kDivisionByZero);
        return;
    }
    const int steps = static_cast<int>(*times);
    Surface &scr = boxes.scr;
    Surface &dest = boxes.dest;
    const WipeSizes sizes{static_cast<double>(dest.width()), static_cast<double>(dest.height()),
                          static_cast<double>(scr.width()), static_cast<double>(scr.height())};
    const double halfDiagonal = std::sqrt(sizes.w * sizes.w + sizes.h * sizes.h) / 2;
    const int variant = pickVariant(context.random, kWipeVariants);
    const bool masked = variant >= kWipeFirstMasked;
    m_maskPainter = WipeMaskPainter();

    TransitionPacer pacer(context, name(), variant);
    for (long long i = 1; i <= steps; ++i) {
        scr.setVisible(false);
        boxes.tmp.setVisible(false);
        boxes.tmp2.setVisible(false);
        dest.setVisible(true);
        // The scratch box holds masks, never the old slide behind them.
        boxes.tmp.clearPicture();
        const int step = static_cast<int>(i);
        QRect changed;
        if (masked) {
            if (2 * i > steps)
                return;
            changed = m_maskPainter.paint(dest, scr, boxes.tmp,
                                          wipeMasks(variant, step - 1, steps, halfDiagonal),
                                          wipeMasks(variant, step, steps, halfDiagonal));
        } else {
            // Only what differs from the previous frame; the first step draws
            // the variant's shapes in full.
            const WipeBlits blits = wipeStepChanges(variant, step, steps, sizes);
            for (const WipeBlit &b : blits) {
                const Surface &source = b.source == WipeSource::New ? scr : boxes.tmp2;
                Surface::bitBlt(dest, b.rect.x(), b.rect.y(), b.rect.width(), b.rect.height(),
                                source, b.rect.x(), b.rect.y(), RasterOp::SrcCopy);
            }
            changed = blits.bounds();
        }
        // A masked variant ends half-way (below), so its last step is the
        // one before that.
        const bool last = masked ? 2 * (i + 1) > steps : i == steps;
        if (!pacer.endStep(dest, changed, *interval, last))
            return;
    }
}

} // namespace picbook
