#pragma once

#include <player/app/player_export.h>

namespace picbook::player {

// "Let pending window events run" and "pause, letting events run", as the
// slideshow loop uses them. The program's pump waits on the event queue (no
// busy core); tests use a pump over a virtual clock.
class PLAYER_EXPORT EventPump {
public:
    virtual ~EventPump() = default;
    // Runs the events that are pending now, then returns.
    virtual void processEvents() = 0;
    // Pauses for about ms milliseconds while events keep running. May return
    // earlier after wake(); callers re-check their conditions in any case.
    virtual void idle(int ms) = 0;
    // Ends a running idle() early (an exit or navigation request).
    virtual void wake() = 0;
};

} // namespace picbook::player
