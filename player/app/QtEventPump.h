#pragma once

#include <player/app/player_export.h>

#include "EventPump.h"

class QEventLoop;

namespace picbook::player {

// The program's event pump: idle() runs a nested event loop that a timer (or
// wake()) ends, so a waiting player sleeps in the event dispatcher instead of
// spinning. User-interface thread only.
class PLAYER_EXPORT QtEventPump final : public EventPump {
public:
    QtEventPump() = default;
    QtEventPump(const QtEventPump &) = delete;
    QtEventPump &operator=(const QtEventPump &) = delete;

    void processEvents() override;
    void idle(int ms) override;
    void wake() override;

private:
    QEventLoop *m_loop = nullptr;
};

} // namespace picbook::player
