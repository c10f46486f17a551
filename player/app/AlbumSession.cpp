/*
 * Plays an album from a private working copy rather than from the user's file. makeWorkingCopy
 * creates a player temp file through the component, locks it and copies the album into it.
 * OpenAlbum then opens a separate connection on the copy to check the format and the play
 * password, and only afterwards switches m_cnAlbum to the copy, reopening the previous connection
 * if the switch fails. FillSequenceList reads the play order from m_cnAlbum into the list,
 * ReadAlbumSetting hands off to an AlbumStore made on first use, and ClearTempFiles closes the
 * connection and drops every lock before the component deletes the files.
 */
#include "AlbumSession.h"

#include "PlayerState.h"
#include "PlayerTempFile.h"
#include "SequenceList.h"
#include <slide/AlbumValues.h>

#include <albumstore/AlbumPassword.h>
#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/Recordset.h>
#include <platform/Dialogs.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace picbook::player {

namespace {

const QString kErrorFileFormat = QStringLiteral("Error File Format!");
const QString kError = QStringLiteral("Error");
// Column 0 is the sequence number and column 1 the picture title cut to 1024 characters, joined on
// pic_id and ordered by sequence.
const QString kPlayOrder = QStringLiteral(
    "select a.pic_sequance, substr(b.pic_Title, 1, 1024) from pic_Sequance a, pic_Library b "
    "where a.pic_id=b.pic_id order by a.pic_sequance ");
// Copy buffer of 1 MiB.
constexpr qint64 kCopyChunk = qint64(1) << 20;

// write may store fewer bytes than asked, so the loop advances past each partial write and retries
// after EINTR. Any other error, or a zero-byte write that would loop forever, returns false.
bool writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// False when the source cannot be opened or a read or write fails, true at end of file; after a
// failure, part of the data may already be in fd.
bool copyInto(const QString &source, int fd) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Left uninitialised because each read overwrites the bytes that are then written.
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(fd, buffer.constData(), n))
            return false;
    }
}

} // namespace

// m_cnAlbum exists from construction on, so cnAlbum() can always be dereferenced.
AlbumSession::AlbumSession(PlayerState &state, snapkit::clsFileAndRegProcess &component,
                           Dialogs &dialogs, SequenceList &list, PasswordPromptFactory prompts)
    : m_state(state), m_component(component), m_dialogs(dialogs), m_list(list),
      m_prompts(std::move(prompts)), m_cnAlbum(std::make_unique<db::Connection>()) {}

AlbumSession::~AlbumSession() = default;

// In the order the copies were pushed, which is oldest first.
std::vector<QString> AlbumSession::workingCopies() const {
    std::vector<QString> out;
    for (const FileLock &lock : m_workingCopies)
        out.push_back(lock.path());
    return out;
}

// Always false, so callers can end with return failFormat().
bool AlbumSession::failFormat() {
    m_dialogs.message({kErrorFileFormat, QString(), MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
    return false;
}

QString AlbumSession::makeWorkingCopy(const QString &path) {
    // Without a file there is nothing to lock or record.
    const CreatedTempFile file = createPlayerTempFile(m_component);
    if (file.fd < 0)
        return {};
    // Locked before the first byte, so no clean-up elsewhere takes it.
    FileLock lock;
    // The && skips the copy when the lock could not be taken.
    const bool ok = lock.lock(file.path) && copyInto(path, file.fd);
    ::close(file.fd);
    // Kept (and locked) even when the copy failed: it goes at exit like
    // every other working copy.
    m_workingCopies.push_back(std::move(lock));
    return ok ? file.path : QString();
}

bool AlbumSession::OpenAlbum(const QString &path, bool askPassword) {
    const QString copy = makeWorkingCopy(path);
    if (copy.isEmpty())
        return failFormat();
    // Every connection made here points at the copy, never at path.
    const QString connectionString = db::albumConnectionString(copy, m_databasePassword);
    {
        // The check runs on its own connection, which goes out of scope before m_cnAlbum is
        // touched, so a bad file or wrong password leaves the playing album alone.
        db::Connection separate;
        if (!separate.open(connectionString))
            return failFormat();
        // A refused or cancelled password returns without the format message; VerifyPlayPassword
        // shows its own "Error" when the setting row is missing.
        if (askPassword && !VerifyPlayPassword(separate))
            return false;
    }
    // Switch cnAlbum over; should the new album not open after all, the one
    // that was playing is opened again so the show goes on.
    const QString previous = m_cnAlbum->connectionString();
    m_cnAlbum->close();
    if (!m_cnAlbum->open(connectionString)) {
        if (!previous.isEmpty())
            m_cnAlbum->open(previous);
        return failFormat();
    }
    // The user's path is recorded, not the working copy's.
    m_state.strAlbumFile = path;
    return true;
}

bool AlbumSession::VerifyPlayPassword(db::Connection &connection) {
    db::Recordset setting;
    // A failed query or an empty setting table both end with "Error" and false.
    if (!setting.Open(QStringLiteral(" Select * from setting "), connection) || setting.Eof()) {
        m_dialogs.message({kError, QString(), MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
        return false;
    }
    const QVariant stored = setting.Value(QStringLiteral("PlayPassword"));
    setting.Close();
    // A null or empty PlayPassword means the album has no password.
    const QString verifier = stored.isNull() ? QString() : stored.toString();
    if (verifier.isEmpty())
        return true;
    // Without a prompt factory the password cannot be asked, so play is refused.
    if (!m_prompts)
        return false;

    const std::unique_ptr<PasswordPrompt> prompt = m_prompts();
    bool cancelled = false;
    // Repeats until the user cancels, an exit is requested, or the typed password matches. After
    // the first showing the "incorrect" notice stays visible for every later round.
    for (;;) {
        prompt->setMode(QStringLiteral("(Play Password)"));
        if (m_trace) {
            std::fprintf(stderr, "showcaster: play password asked\n");
            std::fflush(stderr);
        }
        prompt->showModal();
        prompt->setIncorrectVisible(true);
        // An exit request (a signal while the dialog is up) ends the check too.
        cancelled = prompt->cancelMode() || m_state.bolExit;
        if (cancelled || checkAlbumPassword(verifier, prompt->inputPassword()))
            break;
    }
    // True only when the loop ended on a matching password.
    return !cancelled;
}

void AlbumSession::FillSequenceList() {
    if (!m_cnAlbum->isOpen()) {
        m_dialogs.message({kError, QString(), MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
        return;
    }
    QString error;
    auto statement = m_cnAlbum->prepare(kPlayOrder, &error);
    if (!statement) {
        m_dialogs.message({error, QString(), MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
        return;
    }
    // The list is cleared only once the query has prepared, so a failed prepare keeps the old
    // entries.
    m_list.clear();
    db::Statement::StepResult step;
    while ((step = statement->step(&error)) == db::Statement::StepResult::Row) {
        // Non-numbers and numbers outside qint32 are skipped. The rest are floored: 3.7 becomes 3
        // and -2.5 becomes -3.
        const auto number = slide::numberOf(statement->value(0));
        if (!number || *number < std::numeric_limits<qint32>::min() ||
            *number > std::numeric_limits<qint32>::max())
            continue;
        const auto n = static_cast<qint32>(std::floor(*number));
        const QVariant title = statement->value(1);
        // For example n = 3 and title "Paris" give "3. Paris"; a null title gives "3. ".
        const QString text = QString::number(n) + QStringLiteral(". ") +
                             (title.isNull() ? QString() : title.toString());
        m_list.addEntry(text, n);
    }
    // The show restarts at 0 even when stepping ended in an error, which is shown afterwards.
    m_state.lngNextSequence = 0;
    if (step == db::Statement::StepResult::Error)
        m_dialogs.message({error, QString(), MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
}

QString AlbumSession::ReadAlbumSetting(const QString &path, const QString &column) {
    // The album store reads the file in place; made on first use, when the
    // settings store knows the product key.
    if (!m_store)
        m_store = std::make_unique<AlbumStore>(m_component, m_dialogs);
    // Set on every call, so a changed database password also reaches a store made earlier.
    m_store->setDatabasePassword(m_databasePassword);
    return m_store->ReadAlbumSetting(path, column);
}

void AlbumSession::ClearTempFiles(const QString &tempDir) {
    // Closed first so the current working copy is no longer in use when deletion runs.
    m_cnAlbum->close();
    // Our own locks would make the clean-up skip our own working copies.
    m_workingCopies.clear();
    // Deletes player temp files by their marker, then files with "ldb".
    m_component.ClearFile(tempDir, playerTempMarker());
    m_component.ClearFile(tempDir, QStringLiteral("ldb"));
}

} // namespace picbook::player
