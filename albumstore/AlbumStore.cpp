#include "AlbumStore.h"

#include "AlbumDatabasePassword.h"
#include "AlbumPassword.h"
#include "ConnectionString.h"
#include "FileCopy.h"
#include "Recordset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>
#include <memory>
#include <platform/Dialogs.h>
#include <platform/FileLock.h>
#include <platform/TempDir.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace picbook {

namespace {

const QString WorkingCopyMarker = QStringLiteral("PB!!!");
// A copy the connection has left, renamed while it is being deleted.
const QString LeftCopyExtension = QStringLiteral("gone");
const QString FormatError = QStringLiteral("Error File Format!");
const QString PlainError = QStringLiteral("Error");
constexpr int NameAttempts = 16;

QString withSlash(const QString &dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

// Deletes a working copy and what SQLite may have left beside it.
void removeWorkingCopy(const QString &path) {
    if (path.isEmpty())
        return;
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

struct AlbumStore::Private {
    Private(snapkit::clsFileAndRegProcess &f, Dialogs &dlg) : files(f), dialogs(dlg) {}
    ~Private() { waitForRemovals(); }
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    enum class PasswordCheck { None, Edit, Play };

    // A new working copy of source, locked, in the working-copy folder;
    // alongside runs on another thread while the bytes are copied.
    std::optional<QString> makeWorkingCopy(const QString &source, QString *error,
                                           const std::function<void()> &alongside = {});
    // Opens probe on the copy (checks included, but for the page check when
    // the pages were checked already), as long work.
    bool openProbe(db::Connection &probe, const QString &copy, QString *why,
                   bool pagesChecked = false);
    bool checkPassword(db::Connection &probe, PasswordCheck check);
    // Moves the album connection onto probe and deletes the copy it served.
    bool switchTo(db::Connection &probe);
    void dropCopy(const QString &path);
    void waitForRemovals();
    bool openCopy(const QString &path, PasswordCheck check);
    bool verifyPassword(db::Connection &connection, const QString &column, const QString &mode);
    std::optional<QString> askPassword(const QString &mode, bool incorrect);
    void runLong(const std::function<void()> &work) {
        if (longWork)
            longWork(work);
        else
            work();
    }
    QString folder() const { return copyFolder.isEmpty() ? files.getTempDir() : copyFolder; }

    snapkit::clsFileAndRegProcess &files;
    Dialogs &dialogs;
    std::unique_ptr<db::Connection> album = std::make_unique<db::Connection>();
    QString databasePassword = albumDatabasePassword();
    PropertyDialog propertyDialog;
    PasswordAsker passwordAsker;
    LongWork longWork;
    QString copyFolder;
    // Held while a copy is in use, so other programs' clean-up leaves it.
    std::vector<FileLock> locks;
    // Copies being deleted on threads of their own.
    struct Removal {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Removal> removals;
};

std::optional<QString>
AlbumStore::Private::makeWorkingCopy(const QString &source, QString *error,
                                     const std::function<void()> &alongside) {
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        *error = QStringLiteral("The temporary directory cannot be used.");
        return std::nullopt;
    }
    const CreatedTempFile file = createUniqueTempFile(
        dir, [this] { return files.getTempFileNameWithoutPath(WorkingCopyMarker); }, NameAttempts,
        error);
    if (file.fd < 0)
        return std::nullopt;
    FileLock lock;
    lock.lock(file.path);
    bool copied = false;
    runLong([&] {
        std::thread other;
        if (alongside)
            other = std::thread(alongside);
        copied = copyFileToDescriptor(source, file.fd, error);
        if (other.joinable())
            other.join();
    });
    ::close(file.fd);
    if (!copied) {
        lock.unlock();
        QFile::remove(file.path);
        // Say where: a full or failing private folder is not the album's fault.
        *error = QStringLiteral("No working copy of %1 could be made in %2: %3")
                     .arg(source, dir, *error);
        return std::nullopt;
    }
    locks.push_back(std::move(lock));
    return file.path;
}

bool AlbumStore::Private::openProbe(db::Connection &probe, const QString &copy, QString *why,
                                    bool pagesChecked) {
    bool opened = false;
    // Checking every page of a large album takes a while; the connection is
    // used by this thread only once the work has ended.
    runLong([&] {
        const QString text = db::albumConnectionString(copy, databasePassword);
        opened = pagesChecked ? probe.openChecked(text, why) : probe.open(text, why);
    });
    return opened;
}

bool AlbumStore::Private::checkPassword(db::Connection &probe, PasswordCheck check) {
    if (check == PasswordCheck::Edit)
        return verifyPassword(probe, QStringLiteral("Password"), QStringLiteral("(Edit Password)"));
    if (check == PasswordCheck::Play)
        return verifyPassword(probe, QStringLiteral("PlayPassword"),
                              QStringLiteral("(Play Password)"));
    return true;
}

void AlbumStore::Private::dropCopy(const QString &path) {
    std::erase_if(locks, [&](const FileLock &l) { return l.path() == path; });
    if (path.isEmpty())
        return;
    QFile::remove(path + QStringLiteral("-journal"));
    std::erase_if(removals, [](Removal &r) {
        if (!r.done->load())
            return false;
        r.thread.join();
        return true;
    });
    // Unlinking a large file takes the file system a while (a third of a
    // second for 500 MB), and nobody needs to wait for it: under its new
    // name the copy is no longer a working copy, and the clean-up at exit
    // takes it should the program end first.
    const QFileInfo info(path);
    const QString doomed = info.dir().filePath(info.completeBaseName() + u'.' + LeftCopyExtension);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(doomed).constData()) != 0) {
        runLong([&] { removeWorkingCopy(path); });
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    removals.push_back({std::thread([doomed, done] {
                            QFile::remove(doomed);
                            done->store(true);
                        }),
                        done});
}

void AlbumStore::Private::waitForRemovals() {
    for (Removal &r : removals)
        r.thread.join();
    removals.clear();
}

bool AlbumStore::Private::switchTo(db::Connection &probe) {
    const QString previous = album->dataSource();
    album->close();
    if (!album->takeOver(probe))
        return false;
    if (!previous.isEmpty() && previous != album->dataSource())
        dropCopy(previous);
    return true;
}

bool AlbumStore::Private::openCopy(const QString &path, PasswordCheck check) {
    if (!QFileInfo(path).isFile()) {
        dialogs.inform(FormatError);
        return false;
    }
    // What a save of this album killed half-way left beside it goes now,
    // before it is forgotten for good.
    removeLeftoverSaves(path);
    QString why;
    // Every page of the user's file is checked while it is copied, so the
    // two take the time of the copy alone; the copy then needs no page check
    // of its own, unless the file changed under us meanwhile.
    const QFileInfo before(path);
    const qint64 size = before.size();
    const QDateTime modified = before.lastModified();
    bool pagesOk = false;
    const std::optional<QString> copy = makeWorkingCopy(path, &why, [&] {
        db::Connection source;
        pagesOk = source.openForReading(db::albumConnectionString(path, databasePassword)) &&
                  source.checkPages();
    });
    if (!copy) {
        // Not the file's fault (a full disk, an unreadable file): say why.
        dialogs.inform(why);
        return false;
    }
    const QFileInfo after(path);
    const bool unchanged = after.size() == size && after.lastModified() == modified;
    db::Connection probe;
    if (!openProbe(probe, *copy, &why, pagesOk && unchanged)) {
        dropCopy(*copy);
        dialogs.inform(FormatError);
        return false;
    }
    if (!checkPassword(probe, check)) {
        probe.close();
        dropCopy(*copy);
        return false;
    }
    return switchTo(probe);
}

std::optional<QString> AlbumStore::Private::askPassword(const QString &mode, bool incorrect) {
    if (passwordAsker)
        return passwordAsker(mode, incorrect);
    QString prompt = QStringLiteral("Please input password of the Picbook : ") + mode;
    if (incorrect)
        prompt += QStringLiteral("\nIncorrect password !");
    return dialogs.password(QStringLiteral("Verify User Password"), prompt);
}

bool AlbumStore::Private::verifyPassword(db::Connection &connection, const QString &column,
                                         const QString &mode) {
    QString stored;
    {
        db::Recordset setting;
        if (!setting.Open(QStringLiteral(" Select * from setting "), connection) || setting.Eof()) {
            dialogs.inform(PlainError);
            return false;
        }
        stored = setting.Value(column).toString();
    }
    if (!isAlbumPasswordSet(stored))
        return true;
    for (bool incorrect = false;; incorrect = true) {
        const std::optional<QString> typed = askPassword(mode, incorrect);
        if (!typed)
            return false;
        if (checkAlbumPassword(stored, *typed))
            return true;
    }
}

AlbumStore::AlbumStore(snapkit::clsFileAndRegProcess &files, Dialogs &dialogs)
    : d(std::make_unique<Private>(files, dialogs)) {}

AlbumStore::~AlbumStore() = default;

db::Connection &AlbumStore::connection() const {
    return *d->album;
}

QString AlbumStore::workingCopyPath() const {
    return d->album->dataSource();
}

void AlbumStore::setDatabasePassword(const QString &password) {
    d->databasePassword = password;
}

QString AlbumStore::databasePassword() const {
    return d->databasePassword;
}

void AlbumStore::setPropertyDialog(PropertyDialog dialog) {
    d->propertyDialog = std::move(dialog);
}

void AlbumStore::setPasswordAsker(PasswordAsker asker) {
    d->passwordAsker = std::move(asker);
}

QString AlbumStore::BuildConnectionString(const QString &path) const {
    return db::albumConnectionString(path, d->databasePassword);
}

QString AlbumStore::DataSourceOf(const QString &connectionString) {
    return db::connectionStringValue(connectionString, db::DataSourceKey).value_or(QString());
}

void AlbumStore::setLongWork(LongWork longWork) {
    d->longWork = std::move(longWork);
}

void AlbumStore::setWorkingCopyFolder(const QString &folder) {
    d->copyFolder = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString AlbumStore::workingCopyFolder() const {
    return d->folder();
}

bool AlbumStore::NewAlbumFromTemplate(const QString &programDir) {
    const QString blank = withSlash(programDir) + QStringLiteral("SysPic.Dll");
    QString why;
    if (!QFileInfo(blank).isFile()) {
        d->dialogs.inform(QStringLiteral("The blank album %1 is missing.").arg(blank));
        return false;
    }
    const std::optional<QString> copy = d->makeWorkingCopy(blank, &why);
    if (!copy) {
        d->dialogs.inform(why);
        return false;
    }
    db::Connection probe;
    if (!d->openProbe(probe, *copy, &why)) {
        d->dropCopy(*copy);
        d->dialogs.inform(why);
        return false;
    }
    // The dialog works on the new album alone; the album that was open stays
    // the album until the user confirms, so a cancel leaves it untouched.
    const bool confirmed =
        !d->propertyDialog || d->propertyDialog(probe) == DialogOutcome::Confirmed;
    if (!confirmed) {
        probe.close();
        d->dropCopy(*copy);
        return false;
    }
    return d->switchTo(probe);
}

bool AlbumStore::OpenAlbumFile(const QString &dir, const QString &fileName,
                               bool checkEditPassword) {
    return d->openCopy(withSlash(dir) + fileName, checkEditPassword ? Private::PasswordCheck::Edit
                                                                    : Private::PasswordCheck::None);
}

bool AlbumStore::AdoptWorkingCopy(const QString &path, bool checkEditPassword) {
    FileLock lock;
    QString why;
    if (!lock.lock(path, &why)) {
        d->dialogs.inform(why);
        return false;
    }
    d->locks.push_back(std::move(lock));
    db::Connection probe;
    if (!d->openProbe(probe, path, &why)) {
        d->dropCopy(path);
        d->dialogs.inform(FormatError);
        return false;
    }
    if (!d->checkPassword(probe, checkEditPassword ? Private::PasswordCheck::Edit
                                                   : Private::PasswordCheck::None)) {
        // Refused, the copy stays for another try; only the lock goes.
        probe.close();
        std::erase_if(d->locks, [&](const FileLock &l) { return l.path() == path; });
        return false;
    }
    return d->switchTo(probe);
}

bool AlbumStore::OpenAlbum(const QString &path, bool askPlayPassword) {
    return d->openCopy(path, askPlayPassword ? Private::PasswordCheck::Play
                                             : Private::PasswordCheck::None);
}

bool AlbumStore::VerifyEditPassword(db::Connection &connection) {
    return d->verifyPassword(connection, QStringLiteral("Password"),
                             QStringLiteral("(Edit Password)"));
}

bool AlbumStore::VerifyPlayPassword(db::Connection &connection) {
    return d->verifyPassword(connection, QStringLiteral("PlayPassword"),
                             QStringLiteral("(Play Password)"));
}

bool AlbumStore::SaveWorkingCopyTo(const QString &target) {
    const QString connectionString = d->album->connectionString();
    const QString workingCopy = DataSourceOf(connectionString);
    if (!d->album->isOpen() || workingCopy.isEmpty()) {
        d->dialogs.inform(QStringLiteral("Operation is not allowed when the object is closed."));
        return false;
    }
    d->album->close();
    QString why;
    bool copied = false;
    d->runLong([&] { copied = replaceFileAtomically(workingCopy, target, &why); });
    QString reopenWhy;
    // The working copy was checked when it was made and has only been
    // written through SQLite since: no page check on the way back.
    const bool reopened = d->album->openChecked(connectionString, &reopenWhy);
    if (!copied || !reopened) {
        d->dialogs.inform(copied ? reopenWhy : why);
        return false;
    }
    return true;
}

QString AlbumStore::ReadAlbumSetting(const QString &path, const QString &column) {
    db::Connection file;
    if (!file.openForReading(BuildConnectionString(path)))
        return {};
    db::Recordset setting;
    if (!setting.Open(QStringLiteral("select * from Setting "), file) || setting.Eof())
        return {};
    for (const char *known : {"Title", "Password", "PlayPassword"}) {
        if (column.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            return setting.Value(column).toString();
    }
    d->dialogs.inform(PlainError);
    return {};
}

void AlbumStore::ClearWorkingFiles() {
    const QString current = d->album->dataSource();
    d->album->close();
    d->locks.clear();
    removeWorkingCopy(current);
    d->waitForRemovals();
    // Copies a crash left half-deleted, in a folder of their own as well.
    if (const QString copies = withSlash(d->folder()); copies != withSlash(d->files.getTempDir()))
        d->files.ClearFile(copies, LeftCopyExtension);
    const QString dir = d->files.getTempDir();
    if (dir.isEmpty())
        return;
    // Journals stand in for the engine's lock files; only a crash leaves one.
    for (const QString &extension :
         {WorkingCopyMarker, WorkingCopyMarker + QStringLiteral("-journal"), QStringLiteral("ldb"),
          LeftCopyExtension})
        d->files.ClearFile(dir, extension);
}

} // namespace picbook
