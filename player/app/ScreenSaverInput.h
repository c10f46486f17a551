#pragma once

#include <player/app/player_export.h>

#include <QPointF>

namespace picbook::player {

// The screen saver's end test for mouse movements over picView: the first
// position seen is recorded (while the recorded one is still (0, 0)) and only
// a later movement to another pixel ends the saver, and only in the full-screen
// saver of its own ("/S" without a host window). Buttons never end it.
class PLAYER_EXPORT ScreenSaverInput {
public:
    // True when this movement (picView pixels) ends the saver.
    [[nodiscard]] bool mouseMoved(QPointF position, bool fullScreenSaver) {
        if (m_recorded.x() == 0 && m_recorded.y() == 0) {
            m_recorded = position;
            return false;
        }
        return fullScreenSaver && position != m_recorded;
    }
    [[nodiscard]] QPointF recorded() const { return m_recorded; }

private:
    QPointF m_recorded{0, 0};
};

} // namespace picbook::player
