#pragma once

#include "Connection.h"
#include <albumstore/albumstore_export.h>
#include <platform/BackgroundWork.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {

class Dialogs;

enum class DialogOutcome { Cancelled, Confirmed };

// The album file routines of a program: the one album connection, the
// working copies it serves, their creation from the user's file or the blank
// template, saving back, and the clean-up at exit. One instance per program.
//
// The user's file is never opened for editing: every open copies it to a new
// working copy "<temp dir>/<name>.PB!!!" (created exclusively and held with a
// FileLock while the program runs) and the album connection serves that copy.
// Whatever fails, the album that was open stays open and unchanged.
// Messages go through the injected Dialogs. User-interface thread only.
class ALBUMSTORE_EXPORT AlbumStore {
public:
    // Shows the album property dialog modally on the given connection (the
    // new album's, not yet the album connection).
    using PropertyDialog = std::function<DialogOutcome(db::Connection &album)>;
    // Runs work that may take long (copying a large album, checking it,
    // saving it) to its end. The default runs it inline; a program with a
    // window passes one that keeps the window painting meanwhile (and keeps
    // album commands disabled). work never touches the album connection.
    using LongWork = picbook::LongWork;
    // Asks for an album password. mode is "(Edit Password)" or "(Play
    // Password)"; incorrect says whether "Incorrect password !" shows (from
    // the second round on). nullopt: the user cancelled.
    using PasswordAsker =
        std::function<std::optional<QString>(const QString &mode, bool incorrect)>;

    // files provides the temporary directory, temporary names and the
    // delete-by-extension; dialogs shows the messages (and, unless
    // setPasswordAsker is used, the password prompt). Both must outlive this.
    // The album database password is read from the profile here.
    AlbumStore(snapkit::clsFileAndRegProcess &files, Dialogs &dialogs);
    ~AlbumStore();
    AlbumStore(const AlbumStore &) = delete;
    AlbumStore &operator=(const AlbumStore &) = delete;

    // The album connection (cnAlbum): connect to its signals for the connect,
    // disconnect and execute-complete events.
    [[nodiscard]] db::Connection &connection() const;
    // The working copy the album connection serves; "" when it is closed.
    [[nodiscard]] QString workingCopyPath() const;

    void setDatabasePassword(const QString &password);
    [[nodiscard]] QString databasePassword() const;
    void setPropertyDialog(PropertyDialog dialog);
    void setPasswordAsker(PasswordAsker asker);
    void setLongWork(LongWork longWork);
    // The folder working copies are made in (with a trailing '/'); by default
    // the private temporary directory.
    void setWorkingCopyFolder(const QString &folder);
    [[nodiscard]] QString workingCopyFolder() const;

    // The album connection string of path with the album database password.
    [[nodiscard]] QString BuildConnectionString(const QString &path) const;
    // The text after "Data Source=" up to the next ';' (or the end).
    [[nodiscard]] static QString DataSourceOf(const QString &connectionString);

    // Copies "SysPic.Dll" of programDir to a new working copy and shows the
    // property dialog on it. Only when the dialog is confirmed does the album
    // connection move to the new album (and the previous working copy is
    // deleted); after a cancel, or a failure (its description shown), the
    // album that was open stays open and untouched and the new copy is gone.
    bool NewAlbumFromTemplate(const QString &programDir);
    // Opens a working copy of dir + fileName (dir with or without a trailing
    // '/'), asking for the edit password first when checkEditPassword. Shows
    // "Error File Format!" when the file cannot be opened as an album, and
    // the system's reason when it cannot be copied (no space, unreadable).
    // The copy of a refused file, and the previous working copy once the
    // album connection has left it, are deleted at once. The leftovers of a
    // killed save beside the album are removed first (see
    // removeLeftoverSaves).
    bool OpenAlbumFile(const QString &dir, const QString &fileName, bool checkEditPassword);
    // Takes over an existing working copy at path (one left by a program
    // that died), with the same checks as opening a file. The copy stays in
    // place; it is deleted only if it cannot be opened as an album.
    bool AdoptWorkingCopy(const QString &path, bool checkEditPassword);
    // The player's open: a working copy of path, asking for the play password
    // when askPlayPassword. Same messages as OpenAlbumFile.
    bool OpenAlbum(const QString &path, bool askPlayPassword);
    // True when the album on connection has no edit (play) password or the
    // user typed it; false when cancelled, or with "Error" when the album has
    // no setting row.
    bool VerifyEditPassword(db::Connection &connection);
    bool VerifyPlayPassword(db::Connection &connection);

    // Copies the working copy over target (replacing it whole and atomically;
    // see replaceFileAtomically) around a close and reopen of the album
    // connection, which raise its disconnect and connect events. The caller
    // then sets its album state. A failure shows the system's message and
    // leaves target as it was and the album open with all its edits.
    bool SaveWorkingCopyTo(const QString &target);

    // Reads the column "Title", "Password" or "PlayPassword" of the setting
    // row straight from the album file at path, with a quick read-only look
    // (nothing written, no check of every page). "" when the file cannot be
    // read or the value is null; other column names show "Error". Password
    // columns come back as stored (a verifier): compare typed text with
    // checkAlbumPassword, never with ==.
    [[nodiscard]] QString ReadAlbumSetting(const QString &path, const QString &column);

    // At exit: closes the album connection, deletes this program's working
    // copy, then every "PB!!!" file (and database journal or lock file) of
    // the temporary directory that no running program holds.
    void ClearWorkingFiles();

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace picbook
