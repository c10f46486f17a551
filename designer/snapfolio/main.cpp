// snapfolio-designer: Snapfolio Designer, the program that makes albums.
//   snapfolio-designer [album.pbk]
#include <designer/app/PlayerLauncher.h>
#include <designer/windows/DesignerApp.h>
#include <designer/windows/frmAlbumDesign.h>
#include <designer/windows/frmTip.h>

#include <albumstore/AlbumDatabasePassword.h>
#include <platform/BackgroundWork.h>
#include <platform/Random.h>
#include <ui/QtDialogs.h>
#include <ui/ThemeIcons.h>
#include <ui/frmOperatorSelect.h>

#include <QApplication>
#include <QDateTime>
#include <QStringList>

using namespace picbook;
using namespace picbook::designer;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("snapfolio-designer"));
    // No display name: the window manager would add it to the window's
    // title, which is the album's name and the program's own caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("snapfolio-designer"));
    QApplication::setApplicationVersion(QStringLiteral(PICBOOK_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Brightwing"));
    chooseIconTheme();

    QtDialogs dialogs;
    dialogs.setDefaultTitle(QStringLiteral("Snapfolio Designer"));
    // Seeded from the clock in milliseconds, so random choices such as the tip shown differ
    // between runs.
    SeededRandom random(std::uint64_t(QDateTime::currentMSecsSinceEpoch()));
    QtProcessStarter starter;
    // Stays null until the DesignerApp below exists; the chooser and tip callbacks dereference it,
    // so they must only run after that assignment.
    DesignerApp *designer = nullptr;
    DesignerApp::Services services{
        dialogs,
        random,
        starter,
        [](const std::function<void()> &work) { runInBackground(work); },
        [&] {
            frmOperatorSelect::Actions actions;
            // Each action captures by reference and reaches the document through designer at the
            // moment it runs, not when it is built.
            actions.open = [&](const QString &path) { return designer->document().OpenFile(path); };
            actions.newAlbum = [&] { return designer->document().New(); };
            actions.folderListed = [&](const QString &folder) {
                designer->settings().setDirectory(folder);
            };
            frmOperatorSelect chooser(
                dialogs, albumDatabasePassword(), actions, designer->chooserFolder(),
                designer->programDir() + QStringLiteral("My Picbook"), &designer->window());
            // Any outcome other than Exited is reported to the designer as success.
            return chooser.choose() != frmOperatorSelect::Outcome::Exited;
        },
        [&] {
            frmTip tip(designer->settings(), random,
                       designer->programDir() + QStringLiteral("TIPOFDAY.TXT"),
                       &designer->window());
            tip.showIfWanted();
        }};
    // Built only after services exist, since it takes them; designer is pointed at it right after.
    DesignerApp app_(services);
    designer = &app_;
    // Dialogs can be parented to the main window only now, although the services had to be built
    // with them earlier.
    dialogs.setParent(&designer->window());

    // The whole command line is the album's path, as a file manager gives it.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    // When start fails, the album is closed and the program ends with status 0 without entering
    // the event loop.
    if (!designer->start(commandLine)) {
        designer->document().closeAlbum();
        return 0;
    }
    return QApplication::exec();
}
