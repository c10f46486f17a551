#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <QtGlobal>
#include <optional>

namespace picbook {
class Clock;
}

namespace picbook::player {

class EventPump;
class SlideshowHost;
struct PlayerState;
struct ShowControls;

// The loop that shows one photo after another in play order, with the
// autoplay pause, the manual mode, the navigation rules and the wrap-around.
// It is not timer-driven: RunSlideshow() calls one step after another and all
// commands run inside its event pauses, so every shared value is read afresh
// after each pause. User-interface thread only.
class PLAYER_EXPORT SlideshowEngine {
public:
    // Idle pause of a loop round that found nothing to show (no album open).
    static constexpr int kIdleMs = 100;
    static constexpr int kWaitSecondsPollMs = 50;
    static constexpr int kManualPollMs = 100;
    // Seconds added to StopTime for the autoplay pause.
    static constexpr int kPauseExtraSeconds = 3;

    SlideshowEngine(PlayerState &state, ShowControls &controls, SlideshowHost &host,
                    EventPump &pump, Clock &clock);

    // Shows slides until an exit is requested, then shuts the player down
    // through the host and returns.
    void RunSlideshow();
    // One step: load, advance, compose, texts, transition, pause or wait.
    void ShowNextSlide();
    // Notes n as shown and moves lngNextSequence on, wrapping after the last.
    void AdvanceSequence(qint32 n);
    // Waits until n whole seconds of the clock have begun, or an exit request.
    void WaitSeconds(qint32 n);
    // The largest play-order number; 0 on failure.
    [[nodiscard]] qint32 MaxSequence();
    // Ends the loop at its next check and stops the music.
    void RequestExit();

    // Navigation commands of the tool bar, the keyboard and the play-order list.
    void firstPicture();
    void back();
    void forward();
    void lastPicture();
    void chooseSequence(qint32 itemData);
    // Wakes a waiting loop so a change of the switches is seen at once.
    void nudge();

    // The autoplay pause for a StopTime value: whole seconds + 3, or nullopt
    // (no pause) when the value is not a whole number.
    [[nodiscard]] static std::optional<qint32> pauseSeconds(const QString &stopTime);

private:
    void waitLoop(qint32 awaited);
    // Moves the next number past a position whose picture cannot be loaded.
    void skipPosition(qint32 position);
    // A navigation command during a transition ends it at its next step.
    void cutRunningTransition();

    PlayerState &m_state;
    ShowControls &m_controls;
    SlideshowHost &m_host;
    EventPump &m_pump;
    Clock &m_clock;
    bool m_bolWaited = false;
    bool m_lastStepLoaded = false;
};

} // namespace picbook::player
