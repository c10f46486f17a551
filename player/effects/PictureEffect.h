#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <functional>
#include <optional>

namespace picbook {

class EffectRegistry;

// The weighted draw of the Effect section: walks the rows 1..count with a
// draw r in 1..100, choosing the first row whose weight p >= r and otherwise
// taking p off r. weightOf(n) is asked only for the rows walked, in order.
// nullopt when no row is chosen (no transition). Weights below 0 count as 0.
[[nodiscard]] EFFECTS_EXPORT std::optional<int>
chooseEffectRow(int r, long long count, const std::function<long long(int)> &weightOf);

// Puts the new slide (objScr's image) on screen (objDest), with a transition
// when bolEffect is set: prepares the scratch boxes, draws a row of the
// Effect section by weight, runs its effect (or the one named by
// strEffectByHand when a row is chosen) and then, transition or not, copies
// the new slide over the whole screen and drops the pictures of the
// transition. With bolEffect false no setting is read.
EFFECTS_EXPORT void PictureEffect(bool bolEffect, Surface &objScr, Surface &objTmp,
                                  Surface &objTmp2, Surface &objDest,
                                  const QString &strEffectByHand, EffectContext &context);
// The same with a table of effects of the caller's choice.
EFFECTS_EXPORT void PictureEffect(bool bolEffect, Surface &objScr, Surface &objTmp,
                                  Surface &objTmp2, Surface &objDest,
                                  const QString &strEffectByHand, EffectContext &context,
                                  const EffectRegistry &registry);

} // namespace picbook
