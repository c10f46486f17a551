#pragma once

#include <albumstore/AlbumStore.h>
#include <designer/app/AlbumDocument.h>
#include <designer/app/DesignerSettings.h>
#include <designer/app/UnsavedWork.h>
#include <platform/BackgroundWork.h>
#include <platform/Clock.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace picbook {
class Dialogs;
class Random;
} // namespace picbook

namespace picbook::designer {

class ProcessStarter;
class frmAlbumDesign;
class frmPictureLibrary;

// Snapfolio Designer put together: the settings store, the album store and
// document, the main window and the windows around it, and the start-up
// sequence. The program's main() makes one; tests make one with scripted
// dialogs and a recording process starter.
class DesignerApp {
public:
    struct Services {
        Dialogs &dialogs;
        Random &random;
        ProcessStarter &starter;
        // How long work runs (runInBackground in the program).
        LongWork longWork;
        // The album chooser; the program's shows frmOperatorSelect. Returns
        // false when the user chose to end the program.
        std::function<bool()> chooser;
        // The tip of the day; the program's shows frmTip when wanted.
        std::function<void()> tip;
        // Asks for an album's edit password; empty: dlgVerifyPassword.
        AlbumStore::PasswordAsker passwordAsker = {};
    };

    explicit DesignerApp(Services services);
    ~DesignerApp();
    DesignerApp(const DesignerApp &) = delete;
    DesignerApp &operator=(const DesignerApp &) = delete;

    // Start-up: set-up, product key, album folder, the main window shown,
    // unsaved work of a designer that died offered back, then the album
    // named by commandLine (an existing file, opened with its edit
    // password) or the tip of the day and the chooser. False when the
    // program is to end now (Exit in the chooser).
    bool start(const QString &commandLine);

    [[nodiscard]] frmAlbumDesign &window() const { return *m_window; }
    [[nodiscard]] frmPictureLibrary &library() const { return *m_library; }
    [[nodiscard]] AlbumDocument &document() { return *m_document; }
    [[nodiscard]] AlbumStore &albums() { return m_albums; }
    [[nodiscard]] DesignerSettings &settings() { return m_settings; }
    [[nodiscard]] snapkit::clsFileAndRegProcess &store() { return m_store; }
    [[nodiscard]] UnsavedWork &unsaved() { return *m_unsaved; }
    // The application folder (AppSetupPath) with the template and "My Picbook".
    [[nodiscard]] const QString &programDir() const { return m_programDir; }
    // The folder the chooser starts in.
    [[nodiscard]] QString chooserFolder();

    // The commands the main window leaves to the program.
    void command(const QString &key);
    // The commands, one by one (tests call them directly).
    void showProperties();
    void showPasswords();
    void runPlayer();
    void showHelp();
    void showTips();
    void toggleLibrary();
    void toggleBorder();
    // Photo Edit: the photo editor on the first selected photo, or the
    // message that one must be selected.
    void showPhotoEditor();
    // The photo editor on picture picId, modal. True when the user left it
    // with OK or the close box (the album views are then refreshed).
    bool editPhoto(qint64 picId);
    // The layout editor, modal.
    void showLayout();
    // The board's commands.
    void movePhoto();
    void removePhoto();
    void moveSelectionBefore(int target);
    void zoomBoard(bool bigger);
    void refreshBoard();
    // Offers back the unsaved work of designers that died; true when one
    // was taken over.
    bool recoverUnsavedWork();

    // After the pictures or the play order changed: the thumbnail board is
    // rebuilt (keeping its scroll position) and the library list reloaded.
    // Each part calls what it changed.
    // FirstFill reads the play order as long work (see BoardView::rebuild).
    enum class RefreshKind { Again, FirstFill };
    void refreshAlbum(RefreshKind kind = RefreshKind::Again);
    void reloadLibrary();
    // The play-order positions (real pic_Sequance values) and pic_IDs of the
    // selected thumbnails, in position order; empty when none is selected.
    [[nodiscard]] std::vector<std::pair<qint32, qint64>> selection() const;

private:
    void useVerifyPasswordDialog();
    void wireBoard();

    Services m_services;
    snapkit::clsFileAndRegProcess m_store;
    DesignerSettings m_settings{m_store};
    AlbumStore m_albums{m_store, m_services.dialogs};
    QString m_programDir;
    std::unique_ptr<UnsavedWork> m_unsaved;
    std::unique_ptr<AlbumDocument> m_document;
    std::unique_ptr<frmAlbumDesign> m_window;
    SystemClock m_clock;
    std::unique_ptr<frmPictureLibrary> m_library;
};

} // namespace picbook::designer
