#pragma once

#include <player/effects/effects_export.h>

#include <QLoggingCategory>

namespace picbook {

// The player's timing: one line per transition (effect, variant, nominal and
// measured duration, steps shown and skipped) and one per slide (decode and
// compose time). Off by default; QT_LOGGING_RULES="picbook.player.timing=true"
// turns it on.
EFFECTS_EXPORT const QLoggingCategory &lcPlayerTiming();

} // namespace picbook
