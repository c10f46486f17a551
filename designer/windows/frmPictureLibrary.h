#pragma once

#include <designer/app/LibraryModel.h>
#include <designer/app/PictureLibrary.h>

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolButton;
class QTreeView;

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {
class Clock;
class Dialogs;
} // namespace picbook

namespace picbook::designer {

class AlbumDocument;
class ThumbnailLoader;
class frmProgress;

// The preview pane: the selected picture fitted into the pane (small ones
// enlarged), centred; a double click edits the picture's information.
class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent = nullptr);
    // The picture to show and its stored pixel size (which decides the
    // fitting; the image may be decoded smaller).
    void setPicture(const QImage &image, QSize stored);
    void clearPicture();
    [[nodiscard]] const QImage &picture() const { return m_image; }
    // Where the picture is drawn, in pane pixels; empty when none.
    [[nodiscard]] QRect pictureRect() const;

signals:
    void doubleClicked();
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    QSize m_stored;
};

// "Picture Library": every picture of the album in a sortable list with
// check boxes, a preview of the selected one, and the commands on stored
// pictures in its Options menu. A tool window kept at the main window's
// lower right. Its logic is LibraryModel and PictureLibrary.
class frmPictureLibrary : public QWidget {
    Q_OBJECT
public:
    frmPictureLibrary(AlbumDocument &document, Dialogs &dialogs, snapkit::clsFileAndRegProcess &kit,
                      const Clock &clock, QString programDir, QWidget *owner);
    ~frmPictureLibrary() override;

    // After the pictures or the play order changed elsewhere: the board
    // (refreshAlbum) is to be rebuilt.
    std::function<void()> onAlbumChanged;
    // The main window's library summary (its second status panel).
    std::function<void(const QString &)> onSummary;
    // The user closed the window with its close box.
    std::function<void()> onClosedByUser;
    // The information dialog; nullopt when cancelled. Tests replace it.
    std::function<std::optional<PictureInformation>(const PictureInformation &)> editDialog;

    // Reloads the list and the preview from the album and writes the summary.
    void LoadPicInfo();
    // Puts the window at the owner's lower right.
    void dock();
    // The commands of the Options menu.
    void importPictures();
    void exportPictures();
    void deletePictures();
    void addPictures();
    void checkAll();
    void deselectAll();
    void editInformation();

    [[nodiscard]] LibraryModel &model() { return m_model; }
    [[nodiscard]] QTreeView *list() const { return m_list; }
    [[nodiscard]] PreviewPane *preview() const { return m_preview; }
    [[nodiscard]] QMenu *optionsMenu() const { return m_options; }
    [[nodiscard]] QString statusText() const;
    // The row shown in the preview; -1 when none.
    [[nodiscard]] int currentRow() const;
    void selectRow(int row);
    // The progress window of the running import (null otherwise).
    [[nodiscard]] frmProgress *progress() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void rowChanged();
    void wantPreview();
    void thumbnailReady(qint64 picId, QSize size);
    void updateCommands();
    void showOptions(QPoint globalPos);

    AlbumDocument &m_document;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    QString m_programDir;
    PictureLibrary m_library;
    LibraryModel m_model;
    std::unique_ptr<ThumbnailLoader> m_previews;
    QStatusBar *m_status = nullptr;
    QLabel *m_info = nullptr;
    QToolButton *m_optionsButton = nullptr;
    QMenu *m_options = nullptr;
    QSplitter *m_splitter = nullptr;
    PreviewPane *m_preview = nullptr;
    QTreeView *m_list = nullptr;
    QPointer<frmProgress> m_progress;
    QString m_importFolder;
    bool m_cancelImport = false;
};

} // namespace picbook::designer
