#include "WipeEffect.h"

#include "EffectMath.h"
#include "EffectSupport.h"
#include "WipeGeometry.h"
#include "WipeMask.h"
#include <platform/Clock.h>
#include <slide/Surface.h>

#include <cmath>

namespace picbook {

namespace {

const QString kSection = QStringLiteral("Wipe");
const QString kTimesKey = QStringLiteral("WipeTimes(How many loop times to finish?)");
const QString kIntervalKey = QStringLiteral(
    "WipeInterval(ms)(How many milliseconds would computer relax between two process)");
constexpr long long kDefaultTimes = 200;
constexpr long long kDefaultInterval = 20;

} // namespace

void WipeEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto times = readWholeKey(context, kSection, kTimesKey, kDefaultTimes);
    if (!times)
        return;
    const auto interval = readWholeKey(context, kSection, kIntervalKey, kDefaultInterval);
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

    for (long long i = 1; i <= steps; ++i) {
        const std::int64_t start = stepStart(context);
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
        dest.refresh(changed & dest.image().rect());
        context.clock.sleep(1);
        context.processEvents();
        pace(context.clock, start, *interval);
    }
}

} // namespace picbook
