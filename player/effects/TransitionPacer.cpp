/*
 * Implements the transition pacer. The constructor stamps the start tick, and each endStep or
 * pause adds to the nominal total. A step's drawn area is refreshed only when due, and the pacer
 * then sleeps until start plus nominal. The destructor writes the record into the context and logs
 * it.
 */
#include "TransitionPacer.h"

#include "TimingLog.h"
#include <platform/Clock.h>
#include <slide/Surface.h>

#include <algorithm>

namespace picbook {

namespace {

// A long wait is cut into slices with events between them, so an exit request
// during a pause is seen within this time.
constexpr std::int64_t kWaitSliceMs = 100;

} // namespace

const QLoggingCategory &lcPlayerTiming() {
    // With QtWarningMsg as the lowest enabled level, the qCInfo timing line stays silent until
    // logging rules enable the category.
    static const QLoggingCategory category("picbook.player.timing", QtWarningMsg);
    return category;
}

TransitionPacer::TransitionPacer(EffectContext &context, QString effect, int variant,
                                 bool sleepWhenLate)
    : m_context(context), m_start(context.clock.tickCount()), m_sleepWhenLate(sleepWhenLate) {
    m_record.effect = std::move(effect);
    m_record.variant = variant;
}

TransitionPacer::~TransitionPacer() {
    m_record.nominalMs = m_nominal;
    m_record.measuredMs = m_context.clock.tickCount() - m_start;
    // Done in the destructor, so a transition ended early by an interruption still leaves its
    // record.
    m_context.lastTransition = m_record;
    qCInfo(lcPlayerTiming).nospace()
        << "transition " << m_record.effect << " variant " << m_record.variant << " nominal "
        << m_record.nominalMs << " ms measured " << m_record.measuredMs << " ms ratio "
        << (m_record.nominalMs > 0 ? double(m_record.measuredMs) / double(m_record.nominalMs) : 0.0)
        << " shown " << m_record.stepsShown << " skipped " << m_record.stepsSkipped
        << (m_record.interrupted ? " interrupted" : "");
}

bool TransitionPacer::waitForSchedule() {
    Clock &clock = m_context.clock;
    const std::int64_t due = m_start + m_nominal;
    // The remaining time is re-read after each slice. For example, 250 ms left sleeps 100, 100,
    // then 50, with events running only after the first two slices.
    for (std::int64_t left = due - clock.tickCount(); left > 0; left = due - clock.tickCount()) {
        clock.sleep(std::min(left, kWaitSliceMs));
        if (left > kWaitSliceMs) {
            m_context.processEvents();
            if (m_context.interrupted()) {
                m_record.interrupted = true;
                return false;
            }
        }
    }
    return true;
}

bool TransitionPacer::endStep(Surface &dest, const std::optional<QRect> &changed,
                              std::int64_t intervalMs, bool last, bool show) {
    // Every step sleeps at least 1 ms, so none is due sooner.
    m_nominal += std::max<std::int64_t>(1, intervalMs);
    // Lateness is measured against the schedule that already includes this step. For example,
    // after two 20 ms steps a tick of 45 past the start is late.
    const bool late = m_context.clock.tickCount() > m_start + m_nominal;
    if (!changed)
        m_pendingAll = true;
    else
        m_pending |= *changed;
    if (last || (show && !late)) {
        if (m_pendingAll)
            dest.refresh();
        else
            dest.refresh(m_pending & dest.image().rect());
        // Cleared only once refreshed, so the changes of skipped steps pile up until a step is
        // shown.
        m_pending = QRect();
        m_pendingAll = false;
        ++m_record.stepsShown;
    } else if (show) {
        ++m_record.stepsSkipped;
    }
    if (!late || m_sleepWhenLate)
        m_context.clock.sleep(1);
    m_context.processEvents();
    if (m_context.interrupted()) {
        m_record.interrupted = true;
        return false;
    }
    return waitForSchedule();
}

bool TransitionPacer::nextStepShows(std::int64_t intervalMs, bool last) const {
    // The same test as endStep's lateness, with the next interval added ahead of time.
    return last || m_context.clock.tickCount() <=
                       m_start + m_nominal + std::max<std::int64_t>(1, intervalMs);
}

bool TransitionPacer::pause(std::int64_t ms) {
    // A negative pause adds nothing to the schedule.
    m_nominal += std::max<std::int64_t>(0, ms);
    m_context.processEvents();
    if (m_context.interrupted()) {
        m_record.interrupted = true;
        return false;
    }
    return waitForSchedule();
}

} // namespace picbook
