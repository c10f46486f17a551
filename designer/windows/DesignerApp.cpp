/*
 * Builds the designer's objects in dependency order and runs its start-up and menu commands. The
 * constructor reads the application folder from the settings store, then creates the unsaved-work
 * folder, the album document, the main window and the library window, wiring their callbacks back
 * into this object; the board is wired last. start() shows the windows, offers recovery, then
 * opens the command-line album or falls back to the tip and the chooser. command() hands each menu
 * key to one method; the dialogs those methods open are modal and built on the stack, and most
 * return early when no album is open.
 */
#include "DesignerApp.h"

#include "BoardView.h"
#include "dlgNewPicbook.h"
#include "frmAlbumDesign.h"
#include "frmLayout.h"
#include "frmPasswordSet.h"
#include "frmPhotoDesign.h"
#include "frmPictureLibrary.h"
#include "frmTip.h"

#include <designer/app/CommandStates.h>
#include <designer/app/PlayerLauncher.h>

#include <platform/AppSetup.h>
#include <platform/Dialogs.h>
#include <platform/Random.h>
#include <platform/TempDir.h>
#include <ui/dlgVerifyPassword.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <cstdio>

namespace picbook::designer {

namespace {

// Appends a slash only when it is missing, so "/opt/app" and "/opt/app/" both become "/opt/app/"
// and names joined to it never get a doubled separator.
QString withSlash(const QString &dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

DesignerApp::DesignerApp(Services services) : m_services(std::move(services)) {
    // Installation on first start; a failed step is retried next time.
    AppSetup::run();
    m_store.setRandom(&m_services.random);
    m_store.setProcessKeyName(snapkit::Variant(AppSetup::productKey()));
    bool write = false;
    QString setup;
    m_store.OpenZhuCeBiao(write, setup, QStringLiteral("AppSetupPath"));
    // Trimmed first, so a value of only spaces counts as empty and falls back to the home folder.
    setup = setup.trimmed();
    // Without an application folder, "My Picbook" goes to the home folder.
    m_programDir = withSlash(setup.isEmpty() ? QDir::homePath() : setup);

    // m_unsaved is declared before m_document and so is destroyed after it, which keeps the raw
    // pointer handed to the document valid for the document's whole life.
    m_unsaved = std::make_unique<UnsavedWork>(privateTempDir() + QStringLiteral("designer/"));
    // The designer's working copies get a folder of their own: another
    // program's clean-up must never take unsaved work that can be recovered.
    m_albums.setWorkingCopyFolder(m_unsaved->folder());
    m_document = std::make_unique<AlbumDocument>(m_albums, m_services.dialogs, m_settings,
                                                 m_programDir, m_unsaved.get());
    m_document->setLongWork(m_services.longWork);
    m_window = std::make_unique<frmAlbumDesign>(*m_document, m_settings, m_services.dialogs);
    // The window passes the command keys it leaves to the program to command().
    m_window->onCommand = [this](const QString &key) { command(key); };
    m_window->setLibraryChecked(m_settings.libraryShown());
    m_library = std::make_unique<frmPictureLibrary>(*m_document, m_services.dialogs, m_store,
                                                    m_clock, m_programDir, m_window.get());
    m_library->onAlbumChanged = [this] { refreshAlbum(); };
    m_library->onSummary = [this](const QString &text) { m_window->setStatusText(2, text); };
    // Closing the library by the user clears both the setting and the menu check, so the next
    // start does not show it.
    m_library->onClosedByUser = [this] {
        m_settings.setLibraryShown(false);
        m_window->setLibraryChecked(false);
    };

    // The store's property dialog reports Cancelled when the dialog's Cancel flag is set, else
    // Confirmed.
    m_albums.setPropertyDialog([this](db::Connection &album) {
        dlgNewPicbook dialog(m_services.dialogs, m_store, album, m_window.get());
        dialog.exec();
        return dialog.Cancel ? DialogOutcome::Cancelled : DialogOutcome::Confirmed;
    });
    // An asker given in Services wins; without one the real password dialog is installed.
    if (m_services.passwordAsker) {
        m_albums.setPasswordAsker(m_services.passwordAsker);
    } else {
        useVerifyPasswordDialog();
    }
    QObject::connect(m_document.get(), &AlbumDocument::libraryWanted, m_window.get(),
                     [this] { toggleLibrary(); });
    wireBoard();
}

void DesignerApp::useVerifyPasswordDialog() {
    // One password dialog per check: the text typed stays in it from one
    // round to the next, and its close box counts as one more attempt.
    auto dialog = std::make_shared<std::unique_ptr<dlgVerifyPassword>>();
    m_albums.setPasswordAsker(
        [this, dialog](const QString &mode, bool incorrect) -> std::optional<QString> {
            // A first try (incorrect false) or no dialog yet makes a fresh one; a retry after a
            // wrong password reuses the same dialog, keeping what was typed.
            if (!incorrect || !*dialog)
                *dialog = std::make_unique<dlgVerifyPassword>(m_window.get());
            dlgVerifyPassword &d = **dialog;
            d.lblMode->setText(mode);
            d.lblIncorrect->setVisible(incorrect);
            d.exec();
            // Cancel drops the dialog, so the next check starts with a fresh one, and returns
            // nullopt instead of a password.
            if (d.CancelMode) {
                dialog->reset();
                return std::nullopt;
            }
            return d.strInputPassword;
        });
}

DesignerApp::~DesignerApp() = default;

QString DesignerApp::chooserFolder() {
    // The folder last listed, or the folder of the album last saved, while it
    // still exists; else "My Picbook".
    const QString kept = m_settings.directory().trimmed();
    // Example: a kept path to an existing album file gives that file's folder; a path naming
    // nothing that exists falls through to "My Picbook".
    if (!kept.isEmpty()) {
        const QFileInfo info(kept);
        if (info.isDir())
            return kept;
        if (info.isFile())
            return info.absolutePath();
    }
    return m_programDir + AppSetup::albumFolderName();
}

bool DesignerApp::start(const QString &commandLine) {
    const QString folder = m_programDir + AppSetup::albumFolderName();
    // QDir::mkdir makes only this last folder, not missing parents, and its failure is not
    // reported.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    m_window->placeWindow();
    m_window->show();
    if (m_settings.libraryShown()) {
        m_library->show();
        m_library->dock();
    }
    // Lets the shown window paint before recovery questions or the album load run.
    QCoreApplication::processEvents();
    if (qEnvironmentVariable("PICBOOK_TRACE") == QStringLiteral("1")) {
        // For tests and benchmarks that watch the program from outside.
        std::fprintf(stderr, "snapfolio-designer: window shown\n");
        std::fflush(stderr);
    }

    // Recovered work takes the place of the command-line album; the tip and the chooser are
    // skipped too.
    if (recoverUnsavedWork())
        return true;
    const QString path = commandLine.trimmed();
    // A path that is not an existing file is ignored and start-up goes on to the tip and the
    // chooser.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // A refused album leaves the window open without one.
        m_document->OpenFile(QFileInfo(path).absoluteFilePath());
        QCoreApplication::processEvents();
        return true;
    }
    if (m_services.tip)
        m_services.tip();
    // With no chooser installed the program keeps running.
    return !m_services.chooser || m_services.chooser();
}

bool DesignerApp::recoverUnsavedWork() {
    // Leftovers that cannot be recovered are cleared before listing, so only recoverable ones are
    // offered.
    m_unsaved->clearUnrecoverable();
    bool recovered = false;
    for (const UnsavedWork::Left &left : m_unsaved->recoverable()) {
        if (recovered) {
            // One album at a time: the others wait for the next start.
            continue;
        }
        const MsgResult answer =
            m_services.dialogs.message({UnsavedWork::question(left), QString(), MsgButtons::YesNo,
                                        MsgIcon::Question, MsgResult::Yes});
        if (answer == MsgResult::Yes)
            recovered = m_document->Recover(left.copy, left.albumPath);
        else
            m_unsaved->discard(left.copy);
    }
    return recovered;
}

void DesignerApp::command(const QString &key) {
    using namespace command;
    // Keys are compared in turn; a key matching none of them does nothing.
    if (key == Property)
        showProperties();
    else if (key == Password)
        showPasswords();
    else if (key == Run)
        runPlayer();
    else if (key == Contents)
        showHelp();
    else if (key == Tips)
        showTips();
    else if (key == About) {
        frmAbout about(m_services.dialogs, m_window.get());
        about.exec();
    } else if (key == Library)
        toggleLibrary();
    else if (key == Border)
        toggleBorder();
    else if (key == PhotoEdit || key == Edit)
        showPhotoEditor();
    else if (key == Layout)
        showLayout();
    else if (key == Move)
        movePhoto();
    else if (key == Remove)
        removePhoto();
    else if (key == ZoomIn || key == ZoomOut)
        zoomBoard(key == ZoomIn);
    else if (key == Refresh)
        refreshBoard();
    // The library window brings its own commands.
}

void DesignerApp::showProperties() {
    db::Connection &album = m_albums.connection();
    if (!album.isOpen())
        return;
    dlgNewPicbook dialog(m_services.dialogs, m_store, album, m_window.get());
    dialog.exec();
}

void DesignerApp::showPasswords() {
    db::Connection &album = m_albums.connection();
    if (!album.isOpen())
        return;
    frmPasswordSet dialog(m_services.dialogs, album, m_services.longWork, m_window.get());
    dialog.exec();
}

void DesignerApp::runPlayer() {
    // defaultPlayProgram() is passed as the default for the setting; a non-empty message from
    // launchPlayer is shown to the user.
    const QString program = m_settings.playProgramName(defaultPlayProgram());
    const QString message =
        launchPlayer(m_document->OpenedFilePathName(), program, m_services.starter);
    if (!message.isEmpty())
        m_services.dialogs.inform(message);
}

void DesignerApp::showHelp() {
    // Failures are ignored: there is nothing the user could do about them.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(m_programDir + QStringLiteral("help/index.html")));
}

void DesignerApp::showTips() {
    // Opening tips from the menu also sets the show-tips setting to true before the dialog reads
    // the settings.
    m_settings.setShowTips(true);
    frmTip tip(m_settings, m_services.random, m_programDir + QStringLiteral("TIPOFDAY.TXT"),
               m_window.get());
    tip.exec();
}

void DesignerApp::toggleLibrary() {
    // The setting is flipped first and the menu check follows it; showing also docks the library
    // and reloads its list, hiding keeps the list as it is.
    const bool shown = !m_settings.libraryShown();
    m_settings.setLibraryShown(shown);
    m_window->setLibraryChecked(shown);
    if (shown) {
        m_library->show();
        m_library->dock();
        m_library->LoadPicInfo();
    } else {
        m_library->hide();
    }
}

namespace {

// The screen the album will be played on, and its twips per pixel.
std::pair<QSize, double> playScreen(const QWidget *window) {
    // Prefers the window's own screen, then the primary screen; with neither, 1024x768 at 15 twips
    // per pixel is assumed.
    const QScreen *screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {QSize(1024, 768), 15.0};
    const double dpi = screen->logicalDotsPerInchX();
    // Twips per pixel is 1440 divided by the logical dpi: 96 dpi gives 15, 144 dpi gives 10; a dpi
    // of zero or less counts as 96.
    return {screen->geometry().size(), 1440.0 / (dpi > 0 ? dpi : 96.0)};
}

} // namespace

void DesignerApp::showPhotoEditor() {
    if (!m_albums.connection().isOpen())
        return;
    const auto selected = selection();
    if (selected.empty()) {
        m_services.dialogs.inform(
            QStringLiteral("Please select the photo you want to edit layout!"));
        return;
    }
    // Only the first selected photo in position order is edited, by its pic_ID.
    editPhoto(selected.front().second);
}

bool DesignerApp::editPhoto(qint64 picId) {
    db::Connection &album = m_albums.connection();
    if (!album.isOpen())
        return false;
    const auto [screen, twipsPerPixel] = playScreen(m_window.get());
    frmPhotoDesign editor({m_services.dialogs, m_store, album, screen, twipsPerPixel}, picId,
                          m_window.get());
    // A picture the editor could not load is reported and nothing is refreshed.
    if (!editor.loaded()) {
        m_services.dialogs.inform(editor.loadError());
        return false;
    }
    editor.exec();
    // Only when bolCancel is false are the board and the library list refreshed.
    if (editor.bolCancel)
        return false;
    refreshAlbum();
    reloadLibrary();
    return true;
}

void DesignerApp::showLayout() {
    db::Connection &album = m_albums.connection();
    if (!album.isOpen())
        return;
    // The layout editor needs only the twips per pixel of the play screen, not its size.
    frmLayout layout(m_services.dialogs, album, playScreen(m_window.get()).second, m_window.get());
    if (!layout.loaded()) {
        m_services.dialogs.inform(layout.loadError());
        return;
    }
    layout.exec();
}

void DesignerApp::toggleBorder() {
    // The setting is flipped, then the menu check and the board follow it.
    const bool on = !m_settings.pictureBorder();
    m_settings.setPictureBorder(on);
    m_window->setBorderChecked(on);
    m_window->board()->setBorder(on);
}

} // namespace picbook::designer

namespace picbook::designer {

void DesignerApp::reloadLibrary() {
    // Called after pictures or the play order change, next to refreshAlbum().
    m_library->LoadPicInfo();
}

} // namespace picbook::designer
