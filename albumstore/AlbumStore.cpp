#include "AlbumStore.h"

#include "AlbumDatabasePassword.h"
#include "AlbumPassword.h"
#include "ConnectionString.h"
#include "FileCopy.h"
#include "Recordset.h"

#include <QFile>
#include <QFileInfo>
#include <platform/Dialogs.h>
#include <platform/FileLock.h>
#include <platform/TempDir.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <unistd.h>
#include <vector>

namespace picbook {

namespace {

const QString WorkingCopyMarker = QStringLiteral("PB!!!");
const QString FormatError = QStringLiteral("Error File Format!");
const QString PlainError = QStringLiteral("Error");
constexpr int NameAttempts = 16;

QString withSlash(const QString &dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

struct AlbumStore::Private {
    Private(snapkit::clsFileAndRegProcess &f, Dialogs &dlg) : files(f), dialogs(dlg) {}

    enum class PasswordCheck { None, Edit, Play };

    std::optional<QString> makeWorkingCopy(const QString &source, QString *error);
    bool openCopy(const QString &path, PasswordCheck check);
    bool verifyPassword(db::Connection &connection, const QString &column, const QString &mode);
    std::optional<QString> askPassword(const QString &mode, bool incorrect);

    snapkit::clsFileAndRegProcess &files;
    Dialogs &dialogs;
    std::unique_ptr<db::Connection> album = std::make_unique<db::Connection>();
    QString databasePassword = albumDatabasePassword();
    PropertyDialog propertyDialog;
    PasswordAsker passwordAsker;
    std::vector<FileLock> locks; // every working copy made, until exit
};

std::optional<QString> AlbumStore::Private::makeWorkingCopy(const QString &source, QString *error) {
    const QString dir = files.getTempDir();
    if (dir.isEmpty()) {
        *error = QStringLiteral("The temporary directory cannot be used.");
        return std::nullopt;
    }
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString name = files.getTempFileNameWithoutPath(WorkingCopyMarker);
        const int fd = createTempFileExclusive(dir, name, error);
        if (fd < 0) {
            if (QFileInfo::exists(dir + name))
                continue; // taken: another name
            return std::nullopt;
        }
        const QString path = dir + name;
        FileLock lock;
        lock.lock(path);
        const bool copied = copyFileToDescriptor(source, fd, error);
        ::close(fd);
        if (!copied) {
            lock.unlock();
            QFile::remove(path);
            return std::nullopt;
        }
        locks.push_back(std::move(lock));
        return path;
    }
    *error = QStringLiteral("No free name for a working copy in %1.").arg(dir);
    return std::nullopt;
}

bool AlbumStore::Private::openCopy(const QString &path, PasswordCheck check) {
    // What a save of this album killed half-way left beside it goes now,
    // before it is forgotten for good.
    if (QFileInfo(path).isFile())
        removeLeftoverSaves(path);
    QString why;
    const std::optional<QString> copy = makeWorkingCopy(path, &why);
    // A file that is there and readable but cannot be copied met a fault of
    // the system (a full or failing disk): that is what the user must hear.
    if (!copy && QFileInfo(path).isFile() && QFileInfo(path).isReadable() && !why.isEmpty()) {
        dialogs.inform(QStringLiteral("No working copy of %1 could be made: %2").arg(path, why));
        return false;
    }
    db::Connection probe;
    if (!copy || !probe.open(db::albumConnectionString(*copy, databasePassword), &why)) {
        dialogs.inform(FormatError);
        return false;
    }
    if (check == PasswordCheck::Edit &&
        !verifyPassword(probe, QStringLiteral("Password"), QStringLiteral("(Edit Password)")))
        return false;
    if (check == PasswordCheck::Play &&
        !verifyPassword(probe, QStringLiteral("PlayPassword"), QStringLiteral("(Play Password)")))
        return false;
    album->close();
    return album->takeOver(probe);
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

bool AlbumStore::NewAlbumFromTemplate(const QString &programDir) {
    const QString blank = withSlash(programDir) + QStringLiteral("SysPic.Dll");
    QString why;
    const std::optional<QString> copy = d->makeWorkingCopy(blank, &why);
    db::Connection probe;
    if (!copy || !probe.open(BuildConnectionString(*copy), &why)) {
        d->dialogs.inform(why);
        return false;
    }
    d->album->close();
    d->album->takeOver(probe);
    return !d->propertyDialog || d->propertyDialog(*d->album) == DialogOutcome::Confirmed;
}

bool AlbumStore::OpenAlbumFile(const QString &dir, const QString &fileName,
                               bool checkEditPassword) {
    return d->openCopy(withSlash(dir) + fileName, checkEditPassword ? Private::PasswordCheck::Edit
                                                                    : Private::PasswordCheck::None);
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
    const bool copied = replaceFileAtomically(workingCopy, target, &why);
    QString reopenWhy;
    const bool reopened = d->album->open(connectionString, &reopenWhy);
    if (!copied || !reopened) {
        d->dialogs.inform(copied ? reopenWhy : why);
        return false;
    }
    return true;
}

QString AlbumStore::ReadAlbumSetting(const QString &path, const QString &column) {
    db::Connection file;
    if (!file.open(BuildConnectionString(path)))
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
    d->album->close();
    d->locks.clear();
    const QString dir = d->files.getTempDir();
    if (dir.isEmpty())
        return;
    // Journals stand in for the engine's lock files; only a crash leaves one.
    for (const QString &extension :
         {WorkingCopyMarker, WorkingCopyMarker + QStringLiteral("-journal"), QStringLiteral("ldb")})
        d->files.ClearFile(dir, extension);
}

} // namespace picbook
