#pragma once

#include <player/app/player_export.h>

#include "SlideshowHost.h"

#include <player/effects/Effect.h>

#include <QElapsedTimer>

#include <functional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::slide {
class SlideComposer;
}

namespace picbook::player {

class AlbumSession;
class PlayerWindow;
class SequenceList;
struct PlayerState;
struct PlayerSurfaces;
struct ShowControls;

// The slideshow engine's view of the real player: slides come from the album
// connection through the composer, transitions from the effect framework,
// the list and the window from the player's objects.
class PLAYER_EXPORT PlayerHost final : public SlideshowHost {
public:
    struct Parts {
        PlayerState &state;
        ShowControls &controls;
        AlbumSession &session;
        slide::SlideComposer &composer;
        PlayerSurfaces &surfaces;
        SequenceList &list;
        snapkit::clsFileAndRegProcess &component;
        EffectContext &effects;
    };

    explicit PlayerHost(Parts parts) : m(parts) {}

    void setWindow(PlayerWindow *window) { m_window = window; }
    // Writes one line per slide brought on screen to stderr (PICBOOK_TRACE=1).
    void setTrace(bool trace) { m_trace = trace; }
    // Called for "stop the music" on an exit request.
    std::function<void()> onStopMusic;
    // Called at the end, before the windows unload (release what the show holds).
    std::function<void()> onShutdown;
    // The screen saver's end test.
    std::function<void()> onTryEndScreenSaver;

    LoadResult loadSlidePicture(qint32 n) override;
    void emptyLoadedPicture() override;
    void composeSlide(bool stretch) override;
    void drawTexts(qint32 n) override;
    void runTransition(bool effectsOn) override;
    std::optional<qint32> maxSequence() override;
    std::optional<qint32> nextSequence(qint32 k) override;
    void selectSequenceEntry(qint32 n) override;
    QString stopTime() override;
    bool windowVisible() override;
    void focusWindow() override;
    void tryEndScreenSaver() override;
    void stopMusic() override;
    void shutdown() override;

private:
    Parts m;
    PlayerWindow *m_window = nullptr;
    bool m_trace = false;
    qint64 m_decodeMs = 0;
    QElapsedTimer m_exitTimer;
};

} // namespace picbook::player
