#include "FileCopy.h"

#include "AlbumFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picbook {

namespace {

constexpr std::size_t CopyBuffer = 1 << 20;

QString systemMessage(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

bool failErrno(QString *error, const QString &what) {
    const int code = errno;
    if (error)
        *error = what.isEmpty() ? systemMessage(code)
                                : QStringLiteral("%1: %2").arg(what, systemMessage(code));
    return false;
}

bool writeAll(int fd, const char *data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

} // namespace

bool copyFileToDescriptor(const QString &source, int fd, QString *error) {
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return failErrno(error, source);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return failErrno(error, source);
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(source, systemMessage(EISDIR));
        return false;
    }
    // The kernel copies between the files itself (as cp does), without the
    // bytes passing through this process; where it cannot (another kind of
    // file system, an old kernel), the plain read/write loop below does.
    off_t copied = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(in.get(), nullptr, fd, nullptr, CopyBuffer * 64, 0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                            errno == EOPNOTSUPP || errno == EBADF))
            break;
        return failErrno(error, QString());
    }
    QByteArray buffer(qsizetype(CopyBuffer), Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), CopyBuffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(error, source);
        }
        if (!writeAll(fd, buffer.constData(), n))
            return failErrno(error, QString());
    }
}

namespace {

QString resolvedTarget(const QString &target) {
    const QFileInfo info(target);
    return info.isSymLink() ? QFileInfo(info.symLinkTarget()).absoluteFilePath()
                            : info.absoluteFilePath();
}

// ".<name>.saving-" and six characters of mkostemp's alphabet.
bool isSavingName(const QString &candidate, const QString &prefix) {
    if (candidate.size() != prefix.size() + 6 || !candidate.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < candidate.size(); ++i) {
        const QChar c = candidate[i];
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// Empty (killed before the first byte) or an SQLite file with our
// application id: anything else of that name is not ours to delete.
bool looksLikeOurSave(int fd) {
    unsigned char header[72];
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    if (n == 0)
        return true;
    if (n < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    if (n < 72)
        return true; // cut off inside the header
    const quint32 id = (quint32(header[68]) << 24) | (quint32(header[69]) << 16) |
                       (quint32(header[70]) << 8) | quint32(header[71]);
    return id == quint32(db::AlbumApplicationId);
}

} // namespace

int removeLeftoverSaves(const QString &target) {
    const QString finalPath = resolvedTarget(target);
    const QString directory = QFileInfo(finalPath).absolutePath();
    const QString prefix =
        QStringLiteral(".") + QFileInfo(finalPath).fileName() + QStringLiteral(".saving-");
    int removed = 0;
    const QStringList names =
        QDir(directory).entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isSavingName(name, prefix))
            continue;
        const QByteArray path = QFile::encodeName(directory + u'/' + name);
        Descriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || !looksLikeOurSave(fd.get()))
            continue;
        // A save in progress holds its file; the probe lock stays across the
        // unlink so none can start holding it in between.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool replaceFileAtomically(const QString &source, const QString &target, QString *error) {
    const QString finalPath = resolvedTarget(target);
    const QString directory = QFileInfo(finalPath).absolutePath();
    const QByteArray nativeTarget = QFile::encodeName(finalPath);

    // The rename only asks the folder; the file's own permission is the
    // user's word that it must not change.
    struct stat current {};
    if (::stat(nativeTarget.constData(), &current) == 0) {
        const bool mayWrite = ::access(nativeTarget.constData(), W_OK) == 0;
        const int why = mayWrite ? EACCES : errno;
        if (!mayWrite || (current.st_mode & 0222) == 0) {
            errno = why;
            return failErrno(error, target);
        }
    }

    removeLeftoverSaves(finalPath);
    QByteArray pattern =
        QFile::encodeName(directory + QStringLiteral("/.") + QFileInfo(finalPath).fileName() +
                          QStringLiteral(".saving-XXXXXX"));
    Descriptor out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (out.get() < 0)
        return failErrno(error, target);
    // Held until the file is renamed or removed, so that another program's
    // clean-up of leftovers never takes a save in progress.
    ::flock(out.get(), LOCK_SH);
    const auto abandon = [&](const QString &what) {
        const int code = errno;
        ::unlink(pattern.constData());
        errno = code;
        return failErrno(error, what);
    };

    struct stat existing {};
    mode_t mode = 0666;
    if (::stat(nativeTarget.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(out.get(), mode) != 0)
        return abandon(target);
    if (!copyFileToDescriptor(source, out.get(), error)) {
        ::unlink(pattern.constData());
        return false;
    }
    if (::fsync(out.get()) != 0 || !out.close())
        return abandon(target);
    if (::rename(pattern.constData(), nativeTarget.constData()) != 0)
        return abandon(target);
    // The rename itself reaches the disk only with the directory.
    Descriptor dir(
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

} // namespace picbook
