/*
 * Puts a new slide on screen, optionally through a transition. The scratch surfaces are primed
 * with the current screen picture, a weighted draw over the Effect section picks a row, and the
 * registry turns the row's effect name into an effect that runs on the boxes. Afterwards the
 * screen always gets the whole new slide and the scratch pictures are dropped, so nothing an
 * effect drew is left behind.
 */
#include "PictureEffect.h"

#include "EffectMath.h"
#include "EffectRegistry.h"
#include <platform/Random.h>
#include <slide/Surface.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace picbook {

namespace {

const QString kSection = QStringLiteral("Effect");

// A weight or count that is no number counts as 0: the row is never chosen.
long long wholeOrZero(const QString &text) {
    return parseWholeNumber(text).value_or(0);
}

// Both scratch boxes take the screen's size and current picture, so an effect starts from the old
// slide. tmp2 is sized from tmp, so tmp must take dest's geometry first.
void prepareBoxes(Surface &scr, Surface &tmp, Surface &tmp2, Surface &dest) {
    tmp.setGeometry(dest.geometry());
    tmp2.resize(tmp.geometry().size());
    tmp2.clearPicture();
    tmp.clearPicture();
    tmp2.setBackColor(scr.backColor());
    tmp.setBackColor(scr.backColor());
    tmp2.setPicture(dest.image());
    tmp.setPicture(dest.image());
    scr.keepImageAsPicture();
}

void runChosenEffect(const QString &strEffectByHand, Surface &scr, Surface &tmp, Surface &tmp2,
                     Surface &dest, EffectContext &context, const EffectRegistry &registry) {
    // Adding one makes r at least 1, so a row weighing 0 can never satisfy p >= r.
    const int r = static_cast<int>(std::floor(context.random.next() * 100)) + 1;
    const long long count = wholeOrZero(
        context.settings.read(kSection, QStringLiteral("EffectNumber"), QStringLiteral("0")));
    const auto row = chooseEffectRow(r, count, [&](int n) {
        return wholeOrZero(context.settings.read(kSection, QStringLiteral("Percent_%1").arg(n),
                                                 QStringLiteral("1")));
    });
    if (!row)
        return;
    // A hand-named effect replaces the drawn row's name, but only once a row was drawn; with no
    // row it is ignored.
    const QString name =
        !strEffectByHand.isEmpty()
            ? strEffectByHand
            : context.settings.read(kSection, QStringLiteral("Effect_%1").arg(*row), QString())
                  .trimmed();
    // An empty or unknown name is no transition; a failing effect has shown
    // its own message.
    if (auto effect = registry.create(name)) {
        EffectBoxes boxes{scr, tmp, tmp2, dest};
        effect->run(boxes, context);
    }
}

} // namespace

std::optional<int> chooseEffectRow(int r, long long count,
                                   const std::function<long long(int)> &weightOf) {
    // The int bound keeps the row number from overflowing the cast when count is huge.
    for (long long n = 1; n <= count && n <= std::numeric_limits<int>::max(); ++n) {
        const long long p = std::max(0LL, weightOf(static_cast<int>(n)));
        // With weights 30, 50 and r = 45: row 1 has 30 < 45, so r becomes 15; row 2 has 50 >= 15
        // and is chosen.
        if (p >= r)
            return static_cast<int>(n);
        r -= static_cast<int>(p);
    }
    return std::nullopt;
}

void PictureEffect(bool bolEffect, Surface &objScr, Surface &objTmp, Surface &objTmp2,
                   Surface &objDest, const QString &strEffectByHand, EffectContext &context) {
    PictureEffect(bolEffect, objScr, objTmp, objTmp2, objDest, strEffectByHand, context,
                  EffectRegistry::standard());
}

void PictureEffect(bool bolEffect, Surface &objScr, Surface &objTmp, Surface &objTmp2,
                   Surface &objDest, const QString &strEffectByHand, EffectContext &context,
                   const EffectRegistry &registry) {
    if (bolEffect) {
        prepareBoxes(objScr, objTmp, objTmp2, objDest);
        runChosenEffect(strEffectByHand, objScr, objTmp, objTmp2, objDest, context, registry);
    }
    // Whatever the effect left behind, the screen ends on exactly the new slide.
    objDest.clearPicture();
    Surface::bitBlt(objDest, 0, 0, objDest.width(), objDest.height(), objScr, 0, 0,
                    RasterOp::SrcCopy);
    objDest.refresh();
    objTmp2.clearPicture();
    objTmp.clearPicture();
    objScr.clearPicture();
}

} // namespace picbook
