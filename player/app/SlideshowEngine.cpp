/*
 * Runs the slideshow as a single loop: each ShowNextSlide loads the picture at lngNextSequence,
 * advances the play-order numbers, has the host compose, caption and transition the slide, then
 * pauses or waits for the user. The navigation commands only set lngNextSequence, dirHand and
 * cutTransition in the shared state and wake the pump, because they run inside the engine's own
 * event pauses; the loop reads those values when a pause ends. m_lastStepLoaded tells RunSlideshow
 * whether to idle, and m_bolWaited tells the manual mode whether the last wait actually slept.
 */
#include "SlideshowEngine.h"

#include "EventPump.h"
#include "PlayerState.h"
#include "ShowControls.h"
#include "SlideshowHost.h"
#include <platform/Clock.h>

#include <limits>

namespace picbook::player {

SlideshowEngine::SlideshowEngine(PlayerState &state, ShowControls &controls, SlideshowHost &host,
                                 EventPump &pump, Clock &clock)
    : m_state(state), m_controls(controls), m_host(host), m_pump(pump), m_clock(clock) {}

// Example: " 5 " trims to 5 and gives 8 seconds; "2.5", empty text or a value whose sum would pass
// the qint32 maximum give nullopt; "-10" gives -7, which WaitSeconds ends at once.
std::optional<qint32> SlideshowEngine::pauseSeconds(const QString &stopTime) {
    bool ok = false;
    const qint64 seconds = stopTime.trimmed().toLongLong(&ok);
    if (!ok || seconds > std::numeric_limits<qint32>::max() - kPauseExtraSeconds ||
        seconds < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(seconds) + kPauseExtraSeconds;
}

void SlideshowEngine::RunSlideshow() {
    if (m_state.bolScreenSaver && !m_state.isPreviewText())
        m_host.focusWindow();
    // Events are processed before each step, so a command queued meanwhile is applied before the
    // next load.
    while (!m_state.bolExit) {
        m_pump.processEvents();
        ShowNextSlide();
        // Nothing to show (no album yet): sleep in the event queue rather than
        // spin, an open or exit command wakes the loop.
        if (!m_lastStepLoaded && !m_state.bolExit)
            m_pump.idle(kIdleMs);
    }
    m_host.shutdown();
}

void SlideshowEngine::ShowNextSlide() {
    // Cleared first, so every early return counts as nothing shown and RunSlideshow idles.
    m_lastStepLoaded = false;
    m_pump.processEvents();
    const qint32 n = m_state.lngNextSequence;
    const SlideshowHost::LoadResult load = m_host.loadSlidePicture(n);
    if (load.status == SlideshowHost::Load::NoPicture) {
        // A position whose picture is missing is passed over: the show goes on
        // with the next position (or wraps to the first), instead of asking
        // for the same broken one for ever.
        skipPosition(load.position);
        return;
    }
    if (load.status != SlideshowHost::Load::Loaded)
        return;
    m_lastStepLoaded = true;
    m_pump.processEvents();

    // In manual mode a slide is shown only when the previous waitLoop slept at least once;
    // otherwise the loaded photo is dropped and the engine waits for a command first.
    if (!m_controls.isAutoPlay && !m_bolWaited) {
        // Manual mode, first round: hold the loaded photo back until the user acts.
        const qint32 awaited = m_state.lngNextSequence;
        m_host.emptyLoadedPicture();
        waitLoop(awaited);
        return;
    }

    AdvanceSequence(n);
    // The number after the advance; the wait at the end of this step ends when a command replaces
    // it.
    const qint32 awaited = m_state.lngNextSequence;
    m_host.composeSlide(m_controls.bolStretch);
    m_host.emptyLoadedPicture();
    if (!m_state.isPreviewText())
        m_host.drawTexts(m_state.lngShownSequence);

    // bolInEffect lets cutRunningTransition set cutTransition; the flag is cleared before and
    // after, so a cut asked outside this transition never shortens the next one.
    m_state.bolInEffect = true;
    m_controls.cutTransition = false;
    m_host.runTransition(m_controls.bolEffect);
    m_state.bolInEffect = false;
    m_controls.cutTransition = false;

    m_pump.processEvents();
    if (m_state.bolExit)
        return;
    if (m_controls.isAutoPlay) {
        // A screen-saver preview pauses one second, then ends the saver once the window is no
        // longer visible.
        if (m_state.isPreviewText() && m_state.bolScreenSaver) {
            WaitSeconds(1);
            if (!m_host.windowVisible())
                m_host.tryEndScreenSaver();
        } else if (const auto pause = pauseSeconds(m_host.stopTime())) {
            WaitSeconds(*pause);
        }
    }
    // With autoplay on, waitLoop returns at once; in manual mode it holds the slide until a
    // command.
    waitLoop(awaited);
}

void SlideshowEngine::waitLoop(qint32 awaited) {
    m_bolWaited = false;
    for (;;) {
        // Returns with dirHand untouched when autoplay is switched on, an exit is requested or
        // lngNextSequence moves, as a list choice does without setting dirHand.
        if (m_controls.isAutoPlay || m_state.lngNextSequence != awaited || m_state.bolExit)
            return;
        m_pump.processEvents();
        m_pump.idle(kManualPollMs);
        m_bolWaited = true;
        // A navigation command that leaves the same number (forward onto the awaited one) still
        // ends the wait through dirHand.
        if (m_controls.dirHand)
            break;
    }
    m_controls.dirHand = false;
}

void SlideshowEngine::AdvanceSequence(qint32 n) {
    m_state.lngShownSequence = n;
    // At the qint32 maximum the next number wraps to 0 instead of overflowing; so does any number
    // past maxSequence, or every number when it cannot be read.
    qint32 next = m_state.lngNextSequence < std::numeric_limits<qint32>::max()
                      ? m_state.lngNextSequence + 1
                      : 0;
    const std::optional<qint32> max = m_host.maxSequence();
    if (!max || *max < next)
        next = 0;
    m_state.lngNextSequence = next;

    // Selecting the entry runs the list's choice handler, which would move
    // the next number to the one on screen.
    m_host.selectSequenceEntry(m_state.lngShownSequence);
    m_state.lngNextSequence = next;

    // Step over gaps in the play order: the next number that has a row, in
    // one query however far away it lies.
    if (max) {
        // Example: shown 3, max 10, rows at 1, 3 and 7: next is 4 and nextSequence(4) gives 7. A
        // result above max is ignored.
        if (const auto existing = m_host.nextSequence(next); existing && *existing <= *max)
            m_state.lngNextSequence = *existing;
    }
}

void SlideshowEngine::skipPosition(qint32 position) {
    // Example: position 5 fails and the first row from 6 becomes next; with none, or at the qint32
    // maximum, the show wraps to 0.
    const std::optional<qint32> after = position < std::numeric_limits<qint32>::max()
                                            ? m_host.nextSequence(position + 1)
                                            : std::nullopt;
    m_state.lngNextSequence = after.value_or(0);
}

void SlideshowEngine::WaitSeconds(qint32 n) {
    // Counted in whole clock seconds: started at x.9 s, n = 2 ends at x+2 s, 1.1 s later. n of
    // zero or less returns at once.
    const qint64 start = m_clock.now().toSecsSinceEpoch();
    while (!m_state.bolExit && m_clock.now().toSecsSinceEpoch() - start < n) {
        m_pump.processEvents();
        m_pump.idle(kWaitSecondsPollMs);
    }
}

qint32 SlideshowEngine::MaxSequence() {
    return m_host.maxSequence().value_or(0);
}

void SlideshowEngine::cutRunningTransition() {
    if (m_state.bolInEffect)
        m_controls.cutTransition = true;
}

void SlideshowEngine::RequestExit() {
    m_state.bolExit = true;
    // wake ends the innermost idle, so the loop sees bolExit without waiting for its timer.
    m_host.stopMusic();
    m_pump.wake();
}

void SlideshowEngine::firstPicture() {
    cutRunningTransition();
    m_state.lngNextSequence = 0;
    m_controls.dirHand = true;
    m_pump.wake();
}

void SlideshowEngine::back() {
    cutRunningTransition();
    const qint32 shown = m_state.lngShownSequence;
    // back from 0 stays at 0; it does not wrap to the last.
    m_state.lngNextSequence = shown > 0 ? shown - 1 : 0;
    m_controls.dirHand = true;
    m_pump.wake();
}

void SlideshowEngine::forward() {
    cutRunningTransition();
    const qint32 shown = m_state.lngShownSequence;
    const qint32 next = shown < std::numeric_limits<qint32>::max() ? shown + 1 : 0;
    // Past MaxSequence forward wraps to 0; with no album MaxSequence is 0, so any number above 0
    // wraps.
    m_state.lngNextSequence = next > MaxSequence() ? 0 : next;
    m_controls.dirHand = true;
    m_pump.wake();
}

void SlideshowEngine::lastPicture() {
    cutRunningTransition();
    m_state.lngNextSequence = MaxSequence();
    m_controls.dirHand = true;
    m_pump.wake();
}

// Sets no dirHand: a manual wait ends only because lngNextSequence differs from the awaited
// number, so choosing that same number ends nothing.
void SlideshowEngine::chooseSequence(qint32 itemData) {
    m_state.lngNextSequence = itemData;
    m_pump.wake();
}

void SlideshowEngine::nudge() {
    m_pump.wake();
}

} // namespace picbook::player
