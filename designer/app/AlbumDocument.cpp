/*
 * Tracks the designer's open album (its mode, path, window title, changed flag and busy count) and
 * runs New, Open, Save, Save As, recovery and closing on top of the album store. Commands that
 * leave an open album ask through saveBeforeLeaving, and each successful one ends by updating
 * mode, path and changed flag and noting the working copy with UnsavedWork. Statements on the
 * store's connection set the changed flag, and the store's long work goes through runLong so the
 * busy count covers it.
 */
#include "AlbumDocument.h"

#include "DesignerSettings.h"
#include "UnsavedWork.h"
#include "WindowTitle.h"

#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <platform/AppSetup.h>
#include <platform/Dialogs.h>

#include <QFileInfo>

namespace picbook::designer {

namespace {

const QString kSuffix = QStringLiteral("pbk");

// Adds one trailing slash unless present: "/opt/app" becomes "/opt/app/", "/opt/app/" stays.
QString withSlash(const QString &dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

const QString AlbumDocument::kFilter = QStringLiteral("All Files|*.*|Snapfolio Files|*.pbk");

AlbumDocument::AlbumDocument(AlbumStore &store, Dialogs &dialogs, DesignerSettings &settings,
                             QString programDir, UnsavedWork *unsaved, QObject *parent)
    : QObject(parent), m_store(store), m_dialogs(dialogs), m_settings(settings),
      m_programDir(std::move(programDir)), m_unsaved(unsaved), m_title(kInitialCaption),
      m_dialogFileName(withSlash(m_programDir) + AppSetup::albumFolderName()) {
    // Any executed statement marks the album changed; only OpenFile, Save and SaveAs clear the
    // flag.
    connect(&m_store.connection(), &db::Connection::executeComplete, this,
            [this] { setChanged(true); });
    // Installed even with no long work, so the store always sends its long work through runLong
    // and the busy count.
    setLongWork({});
}

void AlbumDocument::setLongWork(LongWork longWork) {
    m_longWork = std::move(longWork);
    m_store.setLongWork([this](const std::function<void()> &work) { runLong(work); });
}

void AlbumDocument::runLong(const std::function<void()> &work) {
    // The runner is looked up when the work runs, so the latest setLongWork applies; with none set
    // the work runs inline.
    runBusy([this, &work] {
        if (m_longWork)
            m_longWork(work);
        else
            work();
    });
}

void AlbumDocument::runBusy(const std::function<void()> &work) {
    // A counter rather than a flag so nested runs signal once: two nested calls emit true on the
    // outer entry and false only when the outer one returns.
    ++m_busy;
    if (m_busy == 1)
        emit busyChanged(true);
    work();
    --m_busy;
    if (m_busy == 0)
        emit busyChanged(false);
}

void AlbumDocument::setOpenedFilePathName(const QString &path) {
    m_path = path;
    // A blank or all-space path reads no album title from the store.
    const QString albumTitle = path.trimmed().isEmpty()
                                   ? QString()
                                   : m_store.ReadAlbumSetting(path, QStringLiteral("Title"));
    m_title = designer::windowTitle(path, albumTitle);
    emit titleChanged(m_title);
}

void AlbumDocument::setMode(int mode) {
    m_mode = mode;
    emit stateChanged();
}

void AlbumDocument::setChanged(bool changed) {
    m_changed = changed;
}

void AlbumDocument::noteSaved() {
    // Skipped with no UnsavedWork or no open connection; a never-saved album is noted with an
    // empty album path, which Recover turns back into NewAlbum.
    if (m_unsaved && m_store.connection().isOpen())
        m_unsaved->noteSaved(m_store.workingCopyPath(), m_mode == NewAlbum ? QString() : m_path);
}

bool AlbumDocument::saveBeforeLeaving(const QString &question) {
    switch (m_dialogs.message(
        {question, QString(), MsgButtons::YesNoCancel, MsgIcon::Information, MsgResult::Yes})) {
    case MsgResult::Yes:
        // Leaving work unsaved because the save did not happen would lose it.
        return Save();
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

bool AlbumDocument::New() {
    // Asks even when nothing changed, unlike Open and mayClose, which ask only when the flag is
    // set.
    if ((m_mode == NewAlbum || m_mode == HasFile) && m_store.connection().isOpen() &&
        !saveBeforeLeaving(
            QStringLiteral("Do you want to save the old file before openning a new file?")))
        return false;
    // The old working copy's path is taken before the store replaces it, and its note is dropped
    // only once the new album exists, so a failed New keeps it.
    const QString previousCopy = m_store.workingCopyPath();
    if (!m_store.NewAlbumFromTemplate(m_programDir))
        return false;
    if (m_unsaved)
        m_unsaved->forget(previousCopy);
    setMode(NewAlbum);
    setOpenedFilePathName(QString());
    noteSaved();
    if (!m_settings.libraryShown())
        emit libraryWanted();
    return true;
}

bool AlbumDocument::Open() {
    if ((m_mode == NewAlbum || m_mode == HasFile) && m_store.connection().isOpen() && m_changed &&
        !saveBeforeLeaving(
            QStringLiteral("Do you want to save the old file before openning a file?")))
        return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = kFilter;
    request.selectedFilter = 2;
    request.fileName = m_path;
    // With no current path the dialog starts in the program's album folder; otherwise it proposes
    // the current file.
    if (m_path.isEmpty())
        request.directory = withSlash(m_programDir) + AppSetup::albumFolderName();
    const QStringList chosen = m_dialogs.openFiles(request);
    if (chosen.isEmpty())
        return false;
    return OpenFile(chosen.constFirst());
}

bool AlbumDocument::OpenFile(const QString &path) {
    const QFileInfo file(path);
    const QString previousCopy = m_store.workingCopyPath();
    // The store gets folder and file name apart, from the absolute form of path.
    if (!m_store.OpenAlbumFile(file.absolutePath(), file.fileName(), true))
        return false;
    if (m_unsaved)
        m_unsaved->forget(previousCopy);
    setOpenedFilePathName(path);
    setMode(HasFile);
    setChanged(false);
    noteSaved();
    return true;
}

bool AlbumDocument::Recover(const QString &copy, const QString &albumPath) {
    const QString previousCopy = m_store.workingCopyPath();
    if (!m_store.AdoptWorkingCopy(copy, true))
        return false;
    // The note of the copy being taken over is kept; only a different earlier copy is forgotten.
    if (m_unsaved && previousCopy != copy)
        m_unsaved->forget(previousCopy);
    setMode(albumPath.isEmpty() ? NewAlbum : HasFile);
    setOpenedFilePathName(albumPath);
    // What is in the copy was never saved.
    setChanged(true);
    return true;
}

bool AlbumDocument::saveTo(const QString &target) {
    if (!m_store.SaveWorkingCopyTo(target))
        return false;
    // JustCopied marks the copy made; each caller then moves to HasFile once path and title
    // follow.
    setMode(JustCopied);
    return true;
}

bool AlbumDocument::Save() {
    if (m_mode == NewAlbum) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save");
        request.filter = kFilter;
        request.selectedFilter = 2;
        request.fileName = m_dialogFileName;
        request.defaultSuffix = kSuffix;
        const std::optional<QString> chosen = m_dialogs.saveFile(request);
        if (!chosen)
            return false;
        const QString target = withDefaultSuffix(*chosen, kSuffix);
        // Kept even if the save fails, so the next Save dialog offers the same name.
        m_dialogFileName = target;
        if (!saveTo(target))
            return false;
        setOpenedFilePathName(target);
    } else if (m_mode == HasFile) {
        if (!saveTo(m_path))
            return false;
    } else {
        return false;
    }
    // In both branches m_path is now the file just written.
    m_settings.setDirectory(m_path);
    setMode(HasFile);
    setChanged(false);
    noteSaved();
    return true;
}

bool AlbumDocument::SaveAs() {
    if (m_mode != NewAlbum && m_mode != HasFile)
        return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = kFilter;
    request.selectedFilter = 2;
    request.fileName = m_mode == HasFile ? m_path : QString();
    request.defaultSuffix = kSuffix;
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen)
        return false;
    const QString target = withDefaultSuffix(*chosen, kSuffix);
    // The album store replaces the target whole and atomically: it is never
    // deleted first, so a failed copy leaves it as it was.
    if (!saveTo(target))
        return false;
    setOpenedFilePathName(target);
    setMode(HasFile);
    setChanged(false);
    noteSaved();
    return true;
}

bool AlbumDocument::mayClose() {
    if ((m_mode == NewAlbum || m_mode == HasFile) && m_store.connection().isOpen() && m_changed)
        return saveBeforeLeaving(QStringLiteral("Do you want to save the old file?"));
    return true;
}

void AlbumDocument::closeAlbum() {
    // Read before the store clears its working files, then its recovery note is dropped.
    const QString copy = m_store.workingCopyPath();
    m_store.ClearWorkingFiles();
    if (m_unsaved)
        m_unsaved->forget(copy);
}

} // namespace picbook::designer
