/*
 * Drives one run of the player. Player owns the profile component, album session, slide composer,
 * slideshow engine and music scheduler, and wires them to its services and window. Main installs,
 * seeds the random source, acts on the command line, then hands control to the engine's
 * RunSlideshow loop. The window reports back through windowLoaded, windowResized, windowUnloading
 * and the saver's mouse and key calls. Those calls, terminate and hostWindowGone end the run by
 * asking the engine to exit. m_state and m_controls are shared by reference with the session,
 * host, engine and sound scheduler.
 */
#include "Player.h"

#include "EventPump.h"
#include "NullMediaPlayer.h"
#include "PlayerWindow.h"
#include "ScreenSaverInhibitor.h"
#include <platform/LaunchToken.h>
#include <slide/SlideGeometry.h>

#include <albumstore/AlbumDatabasePassword.h>
#include <platform/AppSetup.h>
#include <platform/Clock.h>
#include <platform/Dialogs.h>
#include <platform/PictureLoader.h>
#include <platform/Random.h>

#include <player/effects/PictureEffect.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace picbook::player {

namespace {

const QString kAlbumFolder = QStringLiteral("My Picbook");

// Appends a '/' only when one is missing, so "/opt/pb" and "/opt/pb/" both give "/opt/pb/".
QString withSlash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace

// Members are built from one another in this list. Members such as m_component, m_state,
// m_controls, m_sequence and m_surfaces must therefore be declared before the members that take
// references to them. The null music control exists only when the services bring no media player,
// and the sound scheduler plays through whichever one is present.
Player::Player(PlayerServices services)
    : m_services(std::move(services)),
      m_effectSettings(m_component), m_effectContext{
                                         m_effectSettings,
                                         m_services.clock,
                                         m_services.random,
                                         m_services.dialogs,
                                         [pump = &m_services.pump] { pump->processEvents(); },
                                         [this] { return transitionInterrupted(); }},
      m_session(m_state, m_component, m_services.dialogs, m_sequence, m_services.prompts),
      m_composer(m_session.cnAlbum(), m_component, m_surfaces.picLoadNew, m_surfaces.picProcess),
      m_host({m_state, m_controls, m_session, m_composer, m_surfaces, m_sequence, m_component,
              m_effectContext}),
      m_engine(m_state, m_controls, m_host, m_services.pump, m_services.clock),
      m_inhibitor(std::make_unique<ScreenSaverInhibitor>()),
      m_nullMedia(m_services.media ? nullptr : std::make_unique<NullMediaPlayer>()),
      m_sound(m_state, m_controls, m_services.media ? *m_services.media : *m_nullMedia, m_component,
              m_session.cnAlbum()) {
    m_component.setRandom(&m_services.random);
    m_component.setClock(&m_services.clock);
    m_sequence.onChosen = [this](qint32 itemData) { m_engine.chooseSequence(itemData); };
    // Tracing is on only when PICBOOK_TRACE is exactly "1".
    const bool trace = qEnvironmentVariable("PICBOOK_TRACE") == QStringLiteral("1");
    m_host.setTrace(trace);
    m_session.setTrace(trace);
    // The tick timer is stopped before the sound is cleared or stopped, so the scheduler gets no
    // further ticks.
    m_host.onShutdown = [this] {
        m_tmrSound.stop();
        m_sound.clear();
        m_inhibitor->release();
    };
    m_host.onStopMusic = [this] {
        m_tmrSound.stop();
        m_sound.stop();
    };
    m_host.onTryEndScreenSaver = [this] { TryEndScreenSaver(); };
    // Music starts 100 ms after Main has launched: this single-shot timer starts the repeating
    // tick timer, which calls m_sound.tick every SoundScheduler::kTickMs.
    m_tmrThread.setSingleShot(true);
    m_tmrThread.setInterval(100);
    QObject::connect(&m_tmrThread, &QTimer::timeout, [this] { startMusicTimer(); });
    m_tmrSound.setTimerType(Qt::PreciseTimer);
    m_tmrSound.setInterval(SoundScheduler::kTickMs);
    QObject::connect(&m_tmrSound, &QTimer::timeout, [this] { m_sound.tick(); });
}

bool Player::transitionInterrupted() const {
    // The return to the desktop after an exit request runs to its end unless
    // the program is told to end at once.
    if (m_unloading)
        return m_terminated || m_hostGone;
    // Outside the return to the desktop, any exit request or a cut of the transition ends a
    // running effect early.
    return m_state.bolExit || m_controls.cutTransition;
}

void Player::startMusicTimer() {
    m_tmrThread.stop();
    // Nothing starts once an exit is requested, and a tick timer that is already running is not
    // restarted.
    if (!m_state.bolExit && !m_tmrSound.isActive())
        m_tmrSound.start();
}

Player::~Player() = default;

void Player::setWindow(PlayerWindow *window) {
    m_window = window;
    m_host.setWindow(window);
}

// Reads AppSetupPath, trimmed and ending in '/'. A blank value stays empty, so callers that append
// a file name get a bare relative name.
QString Player::appSetupPath() {
    bool write = false;
    QString value;
    m_component.OpenZhuCeBiao(write, value, QStringLiteral("AppSetupPath"));
    value = value.trimmed();
    return value.isEmpty() ? QString() : withSlash(value);
}

// For example, "/opt/pb/" gives "/opt/pb/My Picbook".
QString Player::albumFolder() {
    QString base = appSetupPath();
    // Without an application directory the folder goes to the user's home,
    // the nearest thing to "the root of the current drive" one may write to.
    if (base.isEmpty())
        base = withSlash(QDir::homePath());
    return base + kAlbumFolder;
}

void Player::prepareAlbumFolder() {
    const QString folder = albumFolder();
    if (!m_component.isValidateDirectory(folder))
        QDir().mkdir(folder); // one level only; a failure is ignored
}

int Player::Main(const CommandLine &commandLine) {
    // Installation on first start; a failed step is retried next time.
    AppSetup::run();
    seedProcessRandom(std::uint64_t(m_services.clock.now().toMSecsSinceEpoch()));
    m_component.setProcessKeyName(snapkit::Variant(QString::fromLatin1(kProductKey)));
    prepareAlbumFolder();
    // The shared album database password is a setting, never a constant here.
    m_session.setDatabasePassword(albumDatabasePassword());
    m_state.argumentText = commandLine.argumentText;

    // mode is a copy because the first switch may change it: a saver start can become a preview,
    // and a rejected launch token becomes a password launch.
    PlayerMode mode = commandLine.mode;
    switch (mode) {
    // When there is no saver album or no window to show into, the run ends with 0 before the
    // player window appears.
    case PlayerMode::ScreenSaver:
    case PlayerMode::Preview:
        if (!startSaverMode(commandLine, mode))
            return 0;
        break;
    case PlayerMode::ChangePassword:
        // No saver password exists on this platform: there is nothing to change.
        m_state.bolScreenSaver = true;
        return 0;
    case PlayerMode::Configure:
        // Configure shows the parameter dialog modally with the saver box hidden, then ends
        // without showing the player window.
        m_state.bolScreenSaver = true;
        // The dialog shows the music switch as the player window would load it.
        m_controls.isMusicOpen =
            m_component.getInfoFromIniFile(QStringLiteral("Current"), QStringLiteral("MusicOpen"),
                                           QStringLiteral("1")) == QStringLiteral("1");
        showParameters(true, true);
        return 0;
    case PlayerMode::LaunchNoPassword: {
        // Only the designer may skip the play password: it hands over a
        // one-time token for exactly this album.
        const QString token = qEnvironmentVariable(LaunchToken::EnvironmentVariable);
        // The token is removed from the environment before it is checked, whatever the result, so
        // it does not stay there.
        qunsetenv(LaunchToken::EnvironmentVariable);
        // Any result other than Valid falls back to the password launch, which also brings the
        // splash and a 2-second wait.
        if (LaunchToken::consume(token, commandLine.albumPath) != LaunchToken::Result::Valid)
            mode = PlayerMode::LaunchWithPassword;
        break;
    }
    default:
        break;
    }

    if (m_window) {
        m_window->showWindow();
        // Lets the showing run before the toolbar is disabled and focus is given.
        m_services.pump.processEvents();
        m_window->setToolbarEnabled(false);
        m_window->giveFocus();
    }

    // Saver, preview and the remaining modes launch nothing here; saver modes open their album
    // further down.
    switch (mode) {
    case PlayerMode::PlainStart:
        plainStart();
        break;
    case PlayerMode::LaunchWithPassword:
        if (m_window)
            m_window->showSplash();
        m_engine.WaitSeconds(2);
        launch(commandLine.albumPath, true);
        break;
    case PlayerMode::LaunchNoPassword:
        launch(commandLine.albumPath, false);
        break;
    case PlayerMode::OpenFile:
        launch(commandLine.albumPath, true);
        break;
    default:
        break;
    }

    // Music ticks begin only now, after any launch or chooser has returned.
    m_tmrThread.start();

    // Saver modes reread ScreenSavePbkFile. If it has become blank or its file is missing, the
    // saver ends and the host shuts down before the slideshow loop runs.
    if (m_state.bolScreenSaver) {
        if (m_window)
            m_window->setToolbarContainerVisible(false);
        const QString album = screenSaverAlbum();
        if (!album.trimmed().isEmpty() && m_component.FileExists(album)) {
            openAndFill(album, false);
        } else {
            TryEndScreenSaver();
            m_host.shutdown();
            return 0;
        }
    }

    if (m_window) {
        m_window->setToolbarEnabled(true);
        m_window->giveFocus();
    }
    // RunSlideshow returns when the run ends; every path through Main returns 0.
    m_engine.RunSlideshow();
    return 0;
}

QString Player::screenSaverAlbum() {
    bool write = false;
    QString value;
    m_component.OpenZhuCeBiao(write, value, QStringLiteral("ScreenSavePbkFile"));
    return value.trimmed();
}

// Returns false, leaving bolScreenSaver unset, when no saver album exists. It may change mode from
// ScreenSaver to Preview.
bool Player::startSaverMode(const CommandLine &commandLine, PlayerMode &mode) {
    const QString album = screenSaverAlbum();
    if (album.isEmpty() || !m_component.FileExists(album))
        return false;
    m_state.bolScreenSaver = true;
    std::optional<quint64> parent;
    if (mode == PlayerMode::Preview) {
        // Nothing to show the preview in.
        if (!commandLine.windowHandle)
            return false;
        parent = commandLine.windowHandle;
    } else if (commandLine.hosted) {
        parent = commandLine.windowHandle;
        // The MATE saver names a window for its small preview too: a window
        // much smaller than the screen is played as a preview (no captions,
        // no music, a short pause).
        const auto size = m_window ? m_window->foreignWindowSize(*parent) : std::nullopt;
        const QScreen *screen = QGuiApplication::primaryScreen();
        // For example, a 400-pixel-wide host window on a 1920-pixel screen gives 800 < 1920. It is
        // played as a preview, and argumentText becomes "/P <id>".
        if (size && screen && size->width() * 2 < screen->size().width()) {
            mode = PlayerMode::Preview;
            m_state.argumentText = QStringLiteral("/P %1").arg(*parent);
        }
    }
    // A named window whose size cannot be read stops the start.
    if (parent && m_window && !m_window->foreignWindowSize(*parent))
        return false;
    StartScreenSaver(parent);
    return true;
}

// Without a parent, the player is its own full-screen saver and hides the pointer. With a parent,
// it draws into the host window.
void Player::StartScreenSaver(std::optional<quint64> parent) {
    if (!parent) {
        m_ownSaver = true;
        if (m_window)
            m_window->setPointerHidden(true);
        return;
    }
    m_hosted = true;
    if (m_window)
        m_window->setHostWindow(*parent);
}

void Player::TryEndScreenSaver() {
    if (m_window)
        m_window->setPointerHidden(false);
    // No saver password check exists here: the saver ends.
    m_engine.RequestExit();
}

void Player::screenSaverMouseMove(QPointF position) {
    if (!m_state.bolScreenSaver)
        return;
    // Only the player's own saver started as "/S" counts as full screen. Whether a move ends the
    // saver is left to m_saverInput.mouseMoved.
    const bool fullScreen =
        m_ownSaver && m_state.argumentText.trimmed().toUpper().startsWith(QStringLiteral("/S"));
    if (m_saverInput.mouseMoved(position, fullScreen))
        TryEndScreenSaver();
}

void Player::screenSaverKey() {
    // Under a host the host decides when the saver ends.
    if (!m_state.bolScreenSaver || m_hosted)
        return;
    // A key during the fade back to the desktop ends the fade at once.
    if (m_unloading)
        m_terminated = true;
    TryEndScreenSaver();
}

void Player::hostWindowGone() {
    // Repeated reports are ignored. m_hostGone also makes windowUnloading skip the return to the
    // desktop and interrupts a fade that is running.
    if (m_hostGone)
        return;
    m_hostGone = true;
    m_engine.RequestExit();
}

void Player::terminate() {
    // m_terminated is set first, so a fade back to the desktop that is already running stops and
    // none starts at unloading.
    m_terminated = true;
    m_engine.RequestExit();
}

void Player::showParameters(bool modal, bool hideScreenSaverBox) {
    if (m_window)
        m_window->showParameterDialog(modal, hideScreenSaverBox);
}

void Player::launch(const QString &path, bool askPassword) {
    // An exit requested during the splash wait skips the open.
    if (!m_state.bolExit)
        openAndFill(path, askPassword);
}

void Player::plainStart() {
    if (m_window)
        m_window->showSplash();
    // A 4-second splash. An exit requested meanwhile, or having no window, skips the chooser.
    m_engine.WaitSeconds(4);
    if (m_state.bolExit || !m_window)
        return;
    // The chooser opens the album itself; its Exit ends the program.
    if (!m_window->showChooser())
        m_engine.RequestExit();
}

bool Player::openAndFill(const QString &path, bool askPassword) {
    // A failed open fills nothing. The desktop's own screen saver is held off only when the player
    // is not itself running as one.
    if (!m_session.OpenAlbum(path, askPassword))
        return false;
    m_session.FillSequenceList();
    if (!m_state.bolScreenSaver)
        m_inhibitor->inhibit();
    return true;
}

void Player::windowLoaded(QSize screen) {
    m_surfaces.resize(screen);
    // Only saver runs change topmost: the own saver is topmost, a hosted one is not. A hosted
    // saver or a preview draws no start picture.
    if (m_state.bolScreenSaver && m_window)
        m_window->setTopmost(!m_hosted);
    if (m_ownSaver && m_window) {
        // The first transition starts from the user's desktop, and the saver
        // returns to it at the end. Kept in memory only: a picture of the
        // desktop never lands on disk.
        m_desktopCover = m_window->captureDesktop();
        Surface &view = m_surfaces.picView;
        view.setPicture(m_desktopCover.convertToFormat(QImage::Format_RGB32));
        view.refresh();
    } else if (!m_state.bolScreenSaver) {
        drawStartPicture();
    }
    // Auto-play and effects are switched on at every load. The stored MusicOpen (default on) is
    // written back through setMusicOpen, which also informs the sound scheduler.
    m_controls.isAutoPlay = true;
    m_controls.bolEffect = true;
    setMusicOpen(m_component.getInfoFromIniFile(QStringLiteral("Current"),
                                                QStringLiteral("MusicOpen"),
                                                QStringLiteral("1")) == QStringLiteral("1"));
}

void Player::windowResized(QSize inner) {
    m_surfaces.resize(inner);
}

void Player::drawStartPicture() {
    // The cover comes from CoverFile2, defaulting to cover2.gif in the application directory. A
    // blank or missing file, an unreadable size or a failed read leaves the view as it was.
    const QString path =
        m_component.getInfoFromIniFile(QStringLiteral("Current"), QStringLiteral("CoverFile2"),
                                       appSetupPath() + QStringLiteral("cover2.gif"));
    if (path.trimmed().isEmpty() || !m_component.FileExists(path))
        return;
    Surface &view = m_surfaces.picView;
    const QRect whole(QPoint(0, 0), view.geometry().size());
    PictureLoader loader(path);
    const auto stored = loader.size();
    if (!stored)
        return;
    // The picture is decoded at the size it will take up within the view.
    const auto placed = slide::fitRect(*stored, whole, false);
    const auto image = loader.read(placed ? placed->size() : QSize());
    if (!image)
        return;
    view.clear();
    slide::SlideComposer::PaintFitted(*image, *stored, view, whole, false);
    view.refresh();
}

void Player::windowUnloading() {
    // The fade back runs only for the own saver, and never after the host went away or terminate
    // was called.
    if (m_ownSaver && !m_hostGone && !m_terminated)
        returnToDesktop();
}

void Player::returnToDesktop() {
    if (m_desktopCover.isNull())
        return;
    // m_unloading covers the Blend from the captured desktop into the view, so
    // transitionInterrupted yields only to terminate or a lost host. Without a capture, nothing
    // runs.
    m_unloading = true;
    Surface &process = m_surfaces.picProcess;
    process.clearPicture();
    process.clear();
    process.paintPicture(m_desktopCover, QRect(QPoint(0, 0), process.geometry().size()));
    PlayerSurfaces &s = m_surfaces;
    PictureEffect(true, s.picProcess, s.picTmp, s.picTmp2, s.picView, QStringLiteral("Blend"),
                  m_effectContext);
    m_unloading = false;
}

void Player::setMusicOpen(bool open) {
    // The switch is stored under Current/MusicOpen as "1" or "0" before the window and the sound
    // scheduler hear of it.
    m_controls.isMusicOpen = open;
    m_component.WriteInfoToIniFile(QStringLiteral("Current"), QStringLiteral("MusicOpen"),
                                   open ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_window)
        m_window->refreshPressed();
    m_sound.musicSwitched(open);
}

} // namespace picbook::player
