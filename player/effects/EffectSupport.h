#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace picbook {

class Surface;
struct EffectSetting;

// Chores every transition effect shares. All on the user-interface thread.

// Ends an effect the way every effect fails: the failure's description (for
// example kTypeMismatch) in a plain message box with an OK button.
EFFECTS_EXPORT void reportEffectFailure(EffectContext &context, const QString &description);

// Reads a whole-number key of the effect's own section (a missing key reads
// as defaultValue and is written back). The text is converted as a number and
// rounded halves to even. A text that is no number reports kTypeMismatch, a
// value outside [minimum, maximum] reports kOverflow; both return nullopt, and
// the effect should then return at once.
[[nodiscard]] std::optional<long long>
    EFFECTS_EXPORT readWholeKey(EffectContext &context, const QString &section, const QString &key,
                                long long defaultValue,
                                long long minimum = std::numeric_limits<std::int32_t>::min(),
                                long long maximum = std::numeric_limits<std::int32_t>::max());

// The same for a key of the effects' settings table, with its default.
[[nodiscard]] EFFECTS_EXPORT std::optional<long long>
readWholeKey(EffectContext &context, const EffectSetting &setting,
             long long minimum = std::numeric_limits<std::int32_t>::min(),
             long long maximum = std::numeric_limits<std::int32_t>::max());

// Reads a fractional key the same way; a text that is no number reports
// kTypeMismatch and returns nullopt.
[[nodiscard]] EFFECTS_EXPORT std::optional<double> readNumberKey(EffectContext &context,
                                                                 const QString &section,
                                                                 const QString &key,
                                                                 const QString &defaultValue);

// The variant of this transition: floor(r * count) for the next fraction r of
// the process generator, so 0 .. count - 1.
[[nodiscard]] EFFECTS_EXPORT int pickVariant(Random &random, int count);

// The tick count that starts a paced step (ms).
[[nodiscard]] EFFECTS_EXPORT std::int64_t stepStart(const EffectContext &context);

// Sleeps 1 ms at a time until at least minimumMs have passed since start
// (tick counts in ms). Returns at once when the step already took that long.
EFFECTS_EXPORT void pace(Clock &clock, std::int64_t start, std::int64_t minimumMs);

// The common end of a paced step: refreshes dest, sleeps 1 ms, lets pending
// events run, then paces the step to at least minimumMs since start.
EFFECTS_EXPORT void endPacedStep(Surface &dest, EffectContext &context, std::int64_t start,
                                 std::int64_t minimumMs);

} // namespace picbook
