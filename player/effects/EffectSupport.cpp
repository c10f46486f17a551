/*
 * Shared chores of the effects: reading numeric settings, reporting failures in a message box,
 * drawing a variant and pacing steps against the clock. The readers show their own failure message
 * before returning nullopt, so a caller just returns. A paced step takes stepStart's tick before
 * drawing and hands it to endPacedStep once drawn.
 */
#include "EffectSupport.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include <platform/Clock.h>
#include <platform/Dialogs.h>
#include <platform/Random.h>
#include <slide/Surface.h>

#include <algorithm>
#include <cmath>

namespace picbook {

void reportEffectFailure(EffectContext &context, const QString &description) {
    context.dialogs.message({description, QString(), MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
}

std::optional<long long> readWholeKey(EffectContext &context, const QString &section,
                                      const QString &key, long long defaultValue, long long minimum,
                                      long long maximum) {
    const QString text = context.settings.read(section, key, QString::number(defaultValue));
    const auto number = parseNumber(text);
    if (!number) {
        reportEffectFailure(context, kTypeMismatch);
        return std::nullopt;
    }
    // Rounding precedes the range check: with minimum 1, text 0.6 becomes 1 and passes, while 0.4
    // becomes 0 and reports Overflow.
    const double rounded = std::nearbyint(*number);
    if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum)) {
        reportEffectFailure(context, kOverflow);
        return std::nullopt;
    }
    return static_cast<long long>(rounded);
}

std::optional<long long> readWholeKey(EffectContext &context, const EffectSetting &setting,
                                      long long minimum, long long maximum) {
    return readWholeKey(context, setting.sectionName(), setting.keyName(), setting.defaultValue,
                        minimum, maximum);
}

std::optional<double> readNumberKey(EffectContext &context, const QString &section,
                                    const QString &key, const QString &defaultValue) {
    const auto number = parseNumber(context.settings.read(section, key, defaultValue));
    if (!number)
        reportEffectFailure(context, kTypeMismatch);
    return number;
}

int pickVariant(Random &random, int count) {
    // Count 20 and r 0.537 give floor(10.74), variant 10; a count of 0 or less yields 0.
    const int v = static_cast<int>(std::floor(random.next() * count));
    // A generator at the very edge of [0, 1) must not yield count itself.
    return std::clamp(v, 0, std::max(0, count - 1));
}

std::int64_t stepStart(const EffectContext &context) {
    return context.clock.tickCount();
}

void pace(Clock &clock, std::int64_t start, std::int64_t minimumMs) {
    // A zero or negative minimumMs returns without sleeping.
    while (clock.tickCount() - start < minimumMs)
        clock.sleep(1);
}

void endPacedStep(Surface &dest, EffectContext &context, std::int64_t start,
                  std::int64_t minimumMs) {
    dest.refresh();
    // The refresh and this 1 ms sleep come before the pacing loop, so pace only tops up the
    // remainder.
    context.clock.sleep(1);
    context.processEvents();
    pace(context.clock, start, minimumMs);
}

} // namespace picbook
