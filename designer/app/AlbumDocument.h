#pragma once

#include <designer/app/designer_export.h>
#include <platform/BackgroundWork.h>

#include <QObject>
#include <QString>
#include <functional>

namespace picbook {
class AlbumStore;
class Dialogs;
} // namespace picbook

namespace picbook::designer {

class DesignerSettings;
class UnsavedWork;

// The designer's album state and its commands on whole album files: New,
// Open, Save, Save As, the prompts before unsaved work is left, and the
// closing of the album at exit. The file mechanics are the album store's;
// this class decides when they run, what the user is asked, and how the
// state follows. User-interface thread only.
class DESIGNER_EXPORT AlbumDocument : public QObject {
    Q_OBJECT
public:
    // curMode: 0 none, 1 new (never saved), 2 has a file, 3 just copied out
    // (only inside a save).
    enum Mode { NoAlbum = 0, NewAlbum = 1, HasFile = 2, JustCopied = 3 };

    // programDir: the application folder with the blank template and "My
    // Picbook". unsaved may be null (no recovery notes are kept then).
    AlbumDocument(AlbumStore &store, Dialogs &dialogs, DesignerSettings &settings,
                  QString programDir, UnsavedWork *unsaved, QObject *parent = nullptr);

    [[nodiscard]] int curMode() const { return m_mode; }
    [[nodiscard]] const QString &OpenedFilePathName() const { return m_path; }
    // Sets the album's path; the title bar follows (reading the album title
    // from that file).
    void setOpenedFilePathName(const QString &path);
    [[nodiscard]] QString windowTitle() const { return m_title; }
    // Set by every statement run on the album connection; cleared by a save.
    [[nodiscard]] bool isChanged() const { return m_changed; }
    // True while long work (copying, checking, saving an album) runs.
    [[nodiscard]] bool isBusy() const { return m_busy > 0; }
    [[nodiscard]] AlbumStore &store() const { return m_store; }

    // How long work is run (see AlbumStore::LongWork); inline by default.
    void setLongWork(LongWork longWork);
    // Runs work here, on this thread, as long work: isBusy() holds and the
    // album commands stay disabled until it returns. For work on the album
    // connection that lets events run between its steps (an import).
    void runBusy(const std::function<void()> &work);
    // Runs work as the store's long work runs (on a thread of its own in the
    // program), busy meanwhile. work may use the album connection: this
    // thread does not while the commands are disabled.
    void runLong(const std::function<void()> &work);

    // The commands. Each returns true when it did what it was asked (an album
    // made, opened, saved); false when the user cancelled or it failed (its
    // message shown), with the album and the state as they were.
    bool New();
    bool Open();
    // Opens the album file at path with its edit password (command line,
    // chooser): state 2 on success.
    bool OpenFile(const QString &path);
    bool Save();
    bool SaveAs();
    // Takes over a working copy a designer left behind (see UnsavedWork),
    // with its edit password; the album counts as changed.
    bool Recover(const QString &copy, const QString &albumPath);
    // The prompt before the window closes: true when closing may go on.
    // Yes saves, and an unfinished save (cancelled, failed) stops closing.
    bool mayClose();
    // At exit: the working files go (see AlbumStore::ClearWorkingFiles).
    void closeAlbum();

    // The file dialogs' filter.
    static const QString kFilter;

signals:
    void titleChanged(const QString &title);
    void stateChanged();
    void busyChanged(bool busy);
    // New wants the picture library window shown.
    void libraryWanted();

private:
    // The prompt before leaving the open album: true when the command may
    // go on (No, or Yes with a completed save).
    bool saveBeforeLeaving(const QString &question);
    bool saveTo(const QString &target);
    void setMode(int mode);
    void setChanged(bool changed);
    void noteSaved();

    AlbumStore &m_store;
    Dialogs &m_dialogs;
    DesignerSettings &m_settings;
    QString m_programDir;
    UnsavedWork *m_unsaved;
    LongWork m_longWork;
    int m_mode = NoAlbum;
    QString m_path;
    QString m_title;
    QString m_dialogFileName; // what the save dialog last held
    bool m_changed = false;
    int m_busy = 0;
};

} // namespace picbook::designer
