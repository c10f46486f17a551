#include "TempDir.h"

#include <QByteArray>
#include <QFile>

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

// The runtime directory only counts when it is usable; a stale or relative
// value falls back to the shared temporary directory like an unset one.
QString baseDirectory() {
    const QString runtime = envPath("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && isDirectory(runtime))
        return runtime + QStringLiteral("/picbook");
    QString tmp = envPath("TMPDIR");
    if (!tmp.startsWith(QLatin1Char('/')) || !isDirectory(tmp))
        tmp = QStringLiteral("/tmp");
    return tmp + QStringLiteral("/picbook-") + QString::number(::geteuid());
}

// In a shared /tmp another user may have planted the name first: accept only a
// real directory (no symlink) that we own, and take group/other access away.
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

} // namespace

QString privateTempDir() {
    QString dir = baseDirectory();
    while (dir.contains(QStringLiteral("//")))
        dir.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (!makeSafe(QFile::encodeName(dir)))
        return {};
    return dir + QLatin1Char('/');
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

} // namespace picbook
