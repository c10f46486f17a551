/*
 * Turns tool bar keys and key presses into player actions. `run` picks the action by the button's
 * key string. It flips `ShowControls` switches, steps the `SlideshowEngine`, or opens dialogs, and
 * after any known command it asks the window to redraw its toggle buttons. `toggleLook` and
 * `commandForKey` are lookups the window uses to draw those buttons and to turn a key press into a
 * command before calling `run`.
 */
#include "PlayerCommands.h"

#include "Player.h"
#include "PlayerWindow.h"

#include <platform/Dialogs.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace picbook::player {

// Keys match exactly and case-sensitively, and `pressed` always equals `on`; for example ("music",
// false) gives a raised button with the tooltip "Music closed".
std::optional<ToggleLook> toggleLook(const QString &key, bool on) {
    if (key == QStringLiteral("autoplay"))
        return ToggleLook{on, on ? QStringLiteral("Autoplay Opened")
                                 : QStringLiteral("Autoplay closed")};
    if (key == QStringLiteral("music"))
        return ToggleLook{on, on ? QStringLiteral("Music opened") : QStringLiteral("Music closed")};
    if (key == QStringLiteral("stretch"))
        return ToggleLook{on, on ? QStringLiteral("Stretch photo to adapt whole screen, Opened")
                                 : QStringLiteral("Stretch photo to adapt whole screen, Closed")};
    if (key == QStringLiteral("effect"))
        return ToggleLook{on, on ? QStringLiteral("Picture transform effect, Opened")
                                 : QStringLiteral("Picture transform effect, Closed")};
    return std::nullopt;
}

// Two keys can share a command, as Left and Page Up both give "back"; the empty result is what
// other keys get.
QString commandForKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        return QStringLiteral("exit");
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return QStringLiteral("back");
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        return QStringLiteral("forward");
    case Qt::Key_Home:
        return QStringLiteral("firstpicture");
    case Qt::Key_End:
        return QStringLiteral("lastpicture");
    case Qt::Key_Space:
        return QStringLiteral("autoplay");
    default:
        return {};
    }
}

void PlayerCommands::run(const QString &key) {
    ShowControls &c = m_player.controls();
    SlideshowEngine &engine = m_player.engine();
    if (key == QStringLiteral("open")) {
        openAlbum();
    } else if (key == QStringLiteral("autoplay")) {
        // Flips the switch and then nudges the engine, so the change is passed on to the running
        // show rather than only stored.
        c.isAutoPlay = !c.isAutoPlay;
        engine.nudge();
    } else if (key == QStringLiteral("music")) {
        // Goes through `Player::setMusicOpen` instead of flipping the field here, so the stored
        // setting, the button and the playing sound change together.
        m_player.setMusicOpen(!c.isMusicOpen);
    } else if (key == QStringLiteral("stretch")) {
        // Only the field changes; `PlayerHost::loadSlidePicture` reads it at the next load, so the
        // slide on screen keeps its fit until then.
        c.bolStretch = !c.bolStretch;
    } else if (key == QStringLiteral("effect")) {
        c.bolEffect = !c.bolEffect;
    } else if (key == QStringLiteral("firstpicture")) {
        engine.firstPicture();
    } else if (key == QStringLiteral("back")) {
        engine.back();
    } else if (key == QStringLiteral("forward")) {
        engine.forward();
    } else if (key == QStringLiteral("lastpicture")) {
        engine.lastPicture();
    } else if (key == QStringLiteral("parameter")) {
        // With no `onParameter` set this does nothing, but the toggles are still refreshed below.
        if (onParameter)
            onParameter();
    } else if (key == QStringLiteral("help")) {
        help();
    } else if (key == QStringLiteral("exit")) {
        engine.RequestExit();
    } else {
        // An unknown key returns here, before the toggle refresh that every known command gets.
        m_player.dialogs().inform(QStringLiteral("error"));
        return;
    }
    // Without an attached window the refresh is skipped.
    if (PlayerWindow *window = m_player.window())
        window->refreshToggles();
}

void PlayerCommands::openAlbum() {
    FileDialogRequest request;
    request.title = QStringLiteral("Open Snapfolio");
    request.filter = QStringLiteral("All Files(*.*)|*.*|Snapfolio Files(*.pbk)|*.pbk");
    request.selectedFilter = 2;
    request.defaultSuffix = QStringLiteral("pbk");
    request.directory = m_player.albumFolder();
    const QStringList chosen = m_player.dialogs().openFiles(request);
    // A cancelled dialog returns an empty list and leaves the open album alone; of several chosen
    // files only the first is opened, with the password asked.
    if (chosen.isEmpty())
        return;
    m_player.openAndFill(chosen.constFirst(), true);
}

void PlayerCommands::help() {
    // `appSetupPath` is "" when unknown; the path is then the relative "help/index.html", and
    // nothing opens when that file is missing.
    const QString path = m_player.appSetupPath() + QStringLiteral("help/index.html");
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace picbook::player
