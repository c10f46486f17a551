#pragma once

#include <ui/ui_export.h>

#include <albumstore/AlbumTitles.h>

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace picbook {

class Dialogs;

// "Please Select Picbook": the album chooser both programs show when they
// start without an album. It lists the albums (*.pbk in any letter case) of
// the folder in txtCurrentDirectory with their titles, read cheaply and
// remembered, and opens, makes or leaves through the program's own actions.
// Without a close box: the way out is Exit, which asks first.
class UI_EXPORT frmOperatorSelect : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        // Opens the album at path (with its password check). True when it
        // is open; false brings the chooser back.
        std::function<bool(const QString &path)> open;
        // Makes a new album; true when one was made. Without it there is no
        // "&New Picbook ..." button (the player has none).
        std::function<bool()> newAlbum;
        // Called with the folder's text each time a folder is listed (the
        // programs keep it as Directory).
        std::function<void(const QString &folder)> folderListed;
    };
    enum class Outcome { Opened, Created, Exited };

    // startFolder is shown and listed at once; fallbackFolder is where
    // Change Directory starts when the box names no folder.
    frmOperatorSelect(Dialogs &dialogs, const QString &databasePassword, Actions actions,
                      const QString &startFolder, const QString &fallbackFolder,
                      QWidget *parent = nullptr);

    // Runs the chooser until an album was opened or made, or the user left.
    Outcome choose();

    QLineEdit *txtCurrentDirectory = nullptr;
    QPushButton *cmdChangeDirectory = nullptr;
    QTreeWidget *lstFileTitle = nullptr;
    QPushButton *cmdNewPicbook = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void listFolder();
    void openClicked();
    void newClicked();
    void exitClicked();
    void changeDirectoryClicked();
    [[nodiscard]] QString folder() const;

    Dialogs &m_dialogs;
    Actions m_actions;
    QString m_fallbackFolder;
    AlbumTitleCache m_titles;
    Outcome m_outcome = Outcome::Exited;
    QString m_openPath;
};

// The folder chooser "Please Select Directory": a directory dialog starting at
// start; cancelling asks "Are you sure to cancel?" and, on No, shows the
// dialog again. nullopt when the user cancelled for good.
[[nodiscard]] UI_EXPORT std::optional<QString> chooseCurrentDirectory(Dialogs &dialogs,
                                                                      const QString &start);

} // namespace picbook
