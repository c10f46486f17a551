/*
 * Entry point of the player. It answers help, version and malformed arguments before any display
 * exists. Otherwise it creates the application, then the services Player needs (dialogs, clock,
 * event pump and, for playing modes, audio), then the one window. It hands control to
 * Player::Main, whose return value becomes the exit code. The order matters: the window needs the
 * Player, and the Player's prompt factory and dialogs need the window.
 */
#include "frmShowcaster.h"
#include <player/app/CommandLine.h>
#include <player/app/Player.h>
#include <player/app/QtEventPump.h>
#include <player/app/TerminationSignals.h>
#include <player/audio/SdlMediaPlayer.h>
#include <ui/VerifyPasswordPrompt.h>

#include <platform/Clock.h>
#include <platform/Random.h>
#include <ui/QtDialogs.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>

#include <cstdio>

using namespace picbook;
using namespace picbook::player;

namespace {

// Without a desktop's platform theme Qt knows no icon theme; the freedesktop
// default keeps the tool bar's icons recognisable.
void chooseIconTheme() {
    // Only an empty theme or the bare hicolor fallback is replaced; any other theme already set is
    // kept.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
        return;
    // Adwaita is tried before breeze, and the first one found under any search path wins. If
    // neither exists, the theme is left as it was.
    for (const QString &theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze")}) {
        for (const QString &base : QIcon::themeSearchPaths()) {
            if (QDir(base + QLatin1Char('/') + theme).exists()) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[]) {
    // --help and --version answer without a display.
    QStringList plainArguments;
    for (int i = 1; i < argc; ++i)
        plainArguments << QString::fromLocal8Bit(argv[i]);
    // This first parse sees only argv, without the host window variable, and serves only to catch
    // the modes that exit at once.
    const CommandLine early = parseArguments(plainArguments);
    if (early.mode == PlayerMode::Help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (early.mode == PlayerMode::Version) {
        std::printf("showcaster (Snapfolio Showcaster) %s\n", PICBOOK_VERSION);
        return 0;
    }
    if (early.mode == PlayerMode::Invalid) {
        std::fprintf(stderr, "showcaster: %s\nTry 'showcaster --help' for the forms it takes.\n",
                     early.error.toLocal8Bit().constData());
        // Exit status 2 marks a usage error, distinct from 0 for help and version.
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("showcaster"));
    QApplication::setApplicationDisplayName(QStringLiteral("Snapfolio Showcaster"));
    QApplication::setOrganizationName(QStringLiteral("Brightwing"));
    // The slideshow loop decides when the program ends, not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    chooseIconTheme();

    // The arguments are parsed again, this time with the screensaver host window taken from the
    // environment; this result drives the run.
    const CommandLine commandLine = parseArguments(QApplication::arguments().mid(1),
                                                   qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    // Invalid arguments already exited above, so an error here is printed and the run goes on.
    if (!commandLine.error.isEmpty())
        std::fprintf(stderr, "showcaster: %s\n", commandLine.error.toLocal8Bit().constData());
    QtDialogs dialogs;
    SystemClock clock;
    QtEventPump pump;
    // Stays null until the window exists. The prompt factory captures it by reference, so prompts
    // made later get the window as parent.
    frmShowcaster *owner = nullptr;
    // The music's device opens only when a show can play music.
    std::unique_ptr<SdlMediaPlayer> media;
    // In Configure and ChangePassword no media player is made, and Player receives a null pointer.
    if (commandLine.mode != PlayerMode::Configure && commandLine.mode != PlayerMode::ChangePassword)
        media = std::make_unique<SdlMediaPlayer>();
    Player player({dialogs, clock, processRandom(), pump,
                   [&owner] { return std::make_unique<VerifyPasswordPrompt>(owner); },
                   media.get()});
    // The window is constructed after the Player it refers to, so it is also destroyed before it.
    frmShowcaster window(player);
    owner = &window;
    dialogs.setParent(&window);
    player.setWindow(&window);
    // On a termination signal the player is told to end, and every visible dialog is rejected so
    // its modal loop returns.
    TerminationSignals signalsToExit([&player] {
        player.terminate();
        // A dialog that is up (password, open file) must not hold the exit.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    return player.Main(commandLine);
}
