#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <QRect>
#include <cstdint>
#include <optional>

namespace picbook {

class Surface;

// Paces the steps of one transition on its nominal schedule (the sum of the
// step intervals and pauses since the first step began) and decides which
// steps reach the screen. A step that ends before its time on the schedule is
// shown and followed by a 1 ms sleep, then waits for its time, exactly like a
// step paced to its interval. A step that ends late (the screen or the
// drawing took longer than the interval) is not shown: its changes are kept
// and shown with the next step that is on time, and no wait follows it, so
// the transition catches up and keeps its duration. The last step is always
// shown. Every step is drawn in full either way. Pending events run after
// every step; when the context reports an interruption (an exit request or a
// navigation command) the step returns false and the effect ends there.
// At its end the pacer fills context.lastTransition and writes the timing
// line. User-interface thread only.
class EFFECTS_EXPORT TransitionPacer {
public:
    // With sleepWhenLate false a late step is not followed by the 1 ms sleep
    // either (RndSquare, whose only pacing is that sleep, keeps a running
    // schedule instead).
    TransitionPacer(EffectContext &context, QString effect, int variant, bool sleepWhenLate = true);
    ~TransitionPacer();
    TransitionPacer(const TransitionPacer &) = delete;
    TransitionPacer &operator=(const TransitionPacer &) = delete;

    // Ends one step whose share of the schedule is intervalMs. `changed` is
    // the part of dest the step drew (nullopt: all of it). With show false the
    // step is not shown even when on time (effects that refresh only every
    // so many steps); last forces it. False when the transition is to end.
    [[nodiscard]] bool endStep(Surface &dest, const std::optional<QRect> &changed,
                               std::int64_t intervalMs, bool last, bool show = true);
    // A pause of ms on the schedule (between two passes), letting events run.
    // False when the transition is to end.
    [[nodiscard]] bool pause(std::int64_t ms);

    // Whether the next step, of intervalMs, will reach the screen if it is
    // drawn now: false when it is already late (and not the last). An effect
    // whose every step paints the whole picture afresh from the two slides
    // may leave such a step undrawn: nothing of it would be seen.
    [[nodiscard]] bool nextStepShows(std::int64_t intervalMs, bool last) const;

    [[nodiscard]] std::int64_t nominalMs() const { return m_nominal; }

private:
    // Sleeps in slices until the schedule's time, letting events run; false
    // when interrupted meanwhile.
    bool waitForSchedule();

    EffectContext &m_context;
    TransitionRecord m_record;
    std::int64_t m_start = 0;
    std::int64_t m_nominal = 0;
    QRect m_pending;
    bool m_pendingAll = false;
    bool m_sleepWhenLate = true;
};

} // namespace picbook
