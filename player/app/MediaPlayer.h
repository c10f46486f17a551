#pragma once

#include <player/app/player_export.h>

#include <QString>

namespace picbook::player {

// The media player control the background music plays through (MMCSound):
// one file at a time, played, paused, stopped, and its state. Tests use a
// scripted one; the program one over SDL2_mixer. User-interface thread only.
class PLAYER_EXPORT MediaPlayer {
public:
    // The control's historical state numbers.
    enum class PlayState { Stopped = 0, Paused = 1, Playing = 2, Waiting = 3, Closed = 6 };

    virtual ~MediaPlayer() = default;
    // The file loaded; "" when none.
    [[nodiscard]] virtual QString fileName() const = 0;
    // Loads the file (stopping what played before). A file that cannot be
    // played leaves the control Closed.
    virtual void setFileName(const QString &path) = 0;
    // Starts the loaded file, or resumes it where it was paused.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Unloads the file (so it can be deleted); the control is Closed.
    virtual void close() = 0;
    [[nodiscard]] virtual PlayState playState() const = 0;
};

} // namespace picbook::player
