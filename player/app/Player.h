#pragma once

#include <player/app/player_export.h>

#include "AlbumSession.h"
#include "CommandLine.h"
#include "PlayerHost.h"
#include "PlayerState.h"
#include "PlayerSurfaces.h"
#include "ScreenSaverInput.h"
#include "SequenceModel.h"
#include "ShowControls.h"
#include "SlideshowEngine.h"
#include "SoundScheduler.h"
#include <platform/PasswordPrompt.h>
#include <slide/SlideComposer.h>

#include <player/effects/Effect.h>
#include <player/effects/SnapkitEffectSettings.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QString>
#include <QTimer>
#include <memory>

namespace picbook {
class Clock;
class Dialogs;
class Random;
} // namespace picbook

namespace picbook::player {

class EventPump;
class MediaPlayer;
class PlayerWindow;
class ScreenSaverInhibitor;

// What the player is given from outside: the dialogs, time, chance, the
// event pump and the password prompt. Tests hand in scripted ones.
struct PLAYER_EXPORT PlayerServices {
    Dialogs &dialogs;
    Clock &clock;
    Random &random;
    EventPump &pump;
    PasswordPromptFactory prompts;
    // The control the background music plays through; none: no music.
    MediaPlayer *media = nullptr;
};

// The player's main module: it owns the process-wide state, the Snapkit
// component, the album session, the surfaces, the composer and the slideshow
// engine, and runs the start-up routine Main. Windows attach through
// PlayerWindow. User-interface thread only.
class PLAYER_EXPORT Player {
public:
    static constexpr const char *kProductKey = "Software\\Brightwing\\Picbook";

    explicit Player(PlayerServices services);
    ~Player();
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    void setWindow(PlayerWindow *window);

    // Sets up, decides the mode and plays until an exit request; returns the
    // program's exit code. The modes that end at once return before any
    // window is shown.
    int Main(const CommandLine &commandLine);

    // The player window's load handler: sizes the screen, draws the start
    // picture, sets the switches and the music state.
    void windowLoaded(QSize screen);
    // The player window's resize handler (inner size in pixels).
    void windowResized(QSize inner);
    // The player window's unload handler.
    void windowUnloading();

    // Sets the music switch: stores it, writes MusicOpen, shows the button,
    // and resumes or pauses the sound.
    void setMusicOpen(bool open);

    // --- Screen saver (ScrModule) ---
    // Prepares the saver: in its own window (no parent) hides the pointer; with
    // a parent, the player window goes into that X window.
    void StartScreenSaver(std::optional<quint64> parent = std::nullopt);
    // The saver's end: no password check exists on this platform, so it ends.
    void TryEndScreenSaver();
    // picView's mouse-move and key handlers in a screen-saver mode.
    void screenSaverMouseMove(QPointF position);
    void screenSaverKey();
    // The host's window went away: the show ends without drawing again.
    void hostWindowGone();
    // A termination signal (SIGTERM, SIGINT, SIGHUP): an exit request that
    // also cuts the return transition of the screen saver.
    void terminate();
    // The full-screen saver of its own ("/S" without a host window).
    [[nodiscard]] bool isOwnScreenSaver() const { return m_ownSaver; }
    [[nodiscard]] bool isHostWindowGone() const { return m_hostGone; }

    // The effect parameter dialog ("/C" and the tool bar).
    void showParameters(bool modal, bool hideScreenSaverBox);

    // One tick of the music timer (tmrSound), for the program's timer.
    void soundTick() { m_sound.tick(); }
    SoundScheduler &sound() { return m_sound; }
    // The desktop picture captured when the saver started in its own window.
    [[nodiscard]] const QImage &desktopCover() const { return m_desktopCover; }

    // The application directory with a trailing '/' ("" when unknown).
    [[nodiscard]] QString appSetupPath();
    // The folder "My Picbook" under the application directory.
    [[nodiscard]] QString albumFolder();

    PlayerState &state() { return m_state; }
    ShowControls &controls() { return m_controls; }
    PlayerSurfaces &surfaces() { return m_surfaces; }
    SequenceModel &sequence() { return m_sequence; }
    AlbumSession &session() { return m_session; }
    slide::SlideComposer &composer() { return m_composer; }
    SlideshowEngine &engine() { return m_engine; }
    snapkit::clsFileAndRegProcess &component() { return m_component; }
    Dialogs &dialogs() { return m_services.dialogs; }
    PlayerWindow *window() const { return m_window; }

    // Opens an album and fills the list; true on success. Keeps the desktop
    // awake while a show plays outside the screen-saver modes.
    bool openAndFill(const QString &path, bool askPassword);

private:
    void prepareAlbumFolder();
    void startMusicTimer();
    [[nodiscard]] bool transitionInterrupted() const;
    [[nodiscard]] QString screenSaverAlbum();
    // Steps 5 to 9 of Main for "/S" and "/P"; false when the program ends.
    bool startSaverMode(const CommandLine &commandLine, PlayerMode &mode);
    void returnToDesktop();
    void drawStartPicture();
    void plainStart();
    void launch(const QString &path, bool askPassword);

    PlayerServices m_services;
    PlayerState m_state;
    ShowControls m_controls;
    snapkit::clsFileAndRegProcess m_component;
    SnapkitEffectSettings m_effectSettings;
    EffectContext m_effectContext;
    PlayerSurfaces m_surfaces;
    SequenceModel m_sequence;
    AlbumSession m_session;
    slide::SlideComposer m_composer;
    PlayerHost m_host;
    SlideshowEngine m_engine;
    std::unique_ptr<ScreenSaverInhibitor> m_inhibitor;
    std::unique_ptr<MediaPlayer> m_nullMedia;
    SoundScheduler m_sound;
    QTimer m_tmrThread;
    QTimer m_tmrSound;
    ScreenSaverInput m_saverInput;
    QImage m_desktopCover;
    PlayerWindow *m_window = nullptr;
    bool m_ownSaver = false;
    bool m_hosted = false;
    bool m_hostGone = false;
    bool m_unloading = false;
    bool m_terminated = false;
};

} // namespace picbook::player
