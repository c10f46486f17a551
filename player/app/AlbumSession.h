#pragma once

#include <player/app/player_export.h>

#include <platform/PasswordPrompt.h>

#include <platform/FileLock.h>

#include <QString>
#include <memory>
#include <vector>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {
class AlbumStore;
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::player {

class SequenceList;
struct PlayerState;

// The album the player plays: its private working copy, the album connection
// cnAlbum on it, the play password, and the play-order list. The user's file
// is never opened for play, only copied. Every working copy stays (locked
// against other programs' clean-up) until ClearTempFiles at exit.
// User-interface thread only.
class PLAYER_EXPORT AlbumSession {
public:
    AlbumSession(PlayerState &state, snapkit::clsFileAndRegProcess &component, Dialogs &dialogs,
                 SequenceList &list, PasswordPromptFactory prompts);
    ~AlbumSession();
    AlbumSession(const AlbumSession &) = delete;
    AlbumSession &operator=(const AlbumSession &) = delete;

    // Opens the album at path for play through a fresh working copy, asking
    // for its play password when askPassword. On any failure shows "Error File
    // Format!" and returns false, leaving the album that was playing as it
    // was; a cancelled password returns false without a message.
    bool OpenAlbum(const QString &path, bool askPassword);
    // True when the album on connection has no play password or the user
    // typed it. "Error" when the album has no setting row.
    bool VerifyPlayPassword(db::Connection &connection);
    // Fills the play-order list ("N. title", item data N) and restarts the
    // show at number 0. "Error" with no album open.
    void FillSequenceList();
    // One column ("Password", "Title" or "PlayPassword") of an album file's
    // setting row, read in place; "" when unreadable.
    [[nodiscard]] QString ReadAlbumSetting(const QString &path, const QString &column);
    // Releases cnAlbum and the working copies' locks, then deletes every
    // working copy and lock file in tempDir that no process holds.
    void ClearTempFiles(const QString &tempDir);

    // With trace on, every showing of the play password prompt is written to
    // standard error ("showcaster: play password asked"), for tests that
    // watch the program from outside.
    void setTrace(bool on) { m_trace = on; }

    // The album database password all albums share (a program setting).
    void setDatabasePassword(const QString &password) { m_databasePassword = password; }

    [[nodiscard]] db::Connection &cnAlbum() { return *m_cnAlbum; }
    // The working copies made so far, oldest first.
    [[nodiscard]] std::vector<QString> workingCopies() const;

private:
    bool failFormat();
    // Makes a new working copy of path, locked; "" on failure.
    QString makeWorkingCopy(const QString &path);

    PlayerState &m_state;
    snapkit::clsFileAndRegProcess &m_component;
    Dialogs &m_dialogs;
    SequenceList &m_list;
    PasswordPromptFactory m_prompts;
    QString m_databasePassword;
    bool m_trace = false;
    std::unique_ptr<db::Connection> m_cnAlbum;
    std::vector<FileLock> m_workingCopies;
    std::unique_ptr<AlbumStore> m_store;
};

} // namespace picbook::player
