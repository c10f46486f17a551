#include "frmShowcaster.h"
#include <player/app/CommandLine.h>
#include <player/app/Player.h>
#include <player/app/QtEventPump.h>
#include <player/app/TerminationSignals.h>
#include <ui/VerifyPasswordPrompt.h>

#include <platform/Clock.h>
#include <platform/Random.h>
#include <ui/QtDialogs.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>

using namespace picbook;
using namespace picbook::player;

namespace {

// Without a desktop's platform theme Qt knows no icon theme; the freedesktop
// default keeps the tool bar's icons recognisable.
void chooseIconTheme() {
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
        return;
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("showcaster"));
    QApplication::setApplicationDisplayName(QStringLiteral("Snapfolio Showcaster"));
    QApplication::setOrganizationName(QStringLiteral("Brightwing"));
    // The slideshow loop decides when the program ends, not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    chooseIconTheme();

    const CommandLine commandLine = parseArguments(QApplication::arguments().mid(1),
                                                   qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    QtDialogs dialogs;
    SystemClock clock;
    QtEventPump pump;
    frmShowcaster *owner = nullptr;
    Player player({dialogs, clock, processRandom(), pump,
                   [&owner] { return std::make_unique<VerifyPasswordPrompt>(owner); }});
    frmShowcaster window(player);
    owner = &window;
    dialogs.setParent(&window);
    player.setWindow(&window);
    TerminationSignals signalsToExit([&player] {
        player.engine().RequestExit();
        // A dialog that is up (password, open file) must not hold the exit.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    return player.Main(commandLine);
}
