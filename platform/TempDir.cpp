#include "TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picbook {

namespace {

QString envPath(const char *name) {
    return QFile::decodeName(qgetenv(name));
}

bool isDirectory(const QString &path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

// Accept only a real directory (no symlink) that we own, and take group and
// other access away: the folder holds unsaved albums.
bool makeSafe(const QByteArray &path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// "~/.local/state" when XDG_STATE_HOME is unset or not an absolute path.
QString stateHome() {
    const QString state = envPath("XDG_STATE_HOME");
    if (state.startsWith(QLatin1Char('/')))
        return state;
    QString home = envPath("HOME");
    if (!home.startsWith(QLatin1Char('/')))
        home = QDir::homePath();
    return home + QStringLiteral("/.local/state");
}

QString cleaned(QString dir) {
    while (dir.contains(QStringLiteral("//")))
        dir.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

} // namespace

QString privateTempDir() {
    const QString base = cleaned(stateHome());
    // The base folder belongs to the user and may be shared with other
    // programs: make it when missing (0700, as the base directory rules
    // ask), but leave its mode alone.
    if (!isDirectory(base) && !QDir().mkpath(base))
        return {};
    const QString picbook = base + QStringLiteral("/picbook");
    const QString dir = picbook + QStringLiteral("/tmp");
    if (!makeSafe(QFile::encodeName(picbook)) || !makeSafe(QFile::encodeName(dir)))
        return {};
    return dir + QLatin1Char('/');
}

QString privateRuntimeDir() {
    const QString runtime = cleaned(envPath("XDG_RUNTIME_DIR"));
    if (runtime.startsWith(QLatin1Char('/')) && isDirectory(runtime)) {
        const QString dir = runtime + QStringLiteral("/picbook");
        if (makeSafe(QFile::encodeName(dir)))
            return dir + QLatin1Char('/');
    }
    return privateTempDir();
}

int createTempFileExclusive(const QString &dir, const QString &name, QString *error) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral("..")) {
        if (error)
            *error = QStringLiteral("Invalid temporary file name: %1").arg(name);
        return -1;
    }
    QString path = dir;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += name;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && error)
        *error = QStringLiteral("Cannot create %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return fd;
}

CreatedTempFile createUniqueTempFile(const QString &dir, const std::function<QString()> &nextName,
                                     int attempts, QString *error) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString name = nextName();
        const int fd = createTempFileExclusive(dir, name, error);
        const int reason = errno;
        if (fd >= 0)
            return {fd, dir + name};
        // Taken: another name. Anything else will not get better.
        if (reason != EEXIST && !QFileInfo::exists(dir + name))
            return {};
    }
    if (error)
        *error = QStringLiteral("No free name for a temporary file in %1.").arg(dir);
    return {};
}

} // namespace picbook
