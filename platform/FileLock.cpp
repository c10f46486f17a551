/*
 * Advisory flock locks on files: lock() opens a read-only descriptor and takes a shared lock that
 * lasts until that descriptor closes. The static probes open a fresh descriptor and try an
 * exclusive non-blocking lock, which fails while any shared holder exists. A move hands the
 * descriptor over and leaves the source unlocked.
 */
#include "FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace picbook {

namespace {

int openForLock(const QString &path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

int flockRetrying(int fd, int operation) {
    int rc;
    do {
        // A signal can interrupt flock while it waits; EINTR is retried rather than reported as a
        // failure.
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

FileLock::FileLock(const QString &path) {
    lock(path);
}

FileLock::~FileLock() {
    unlock();
}

FileLock::FileLock(FileLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept {
    if (this != &other) {
        unlock();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool FileLock::lock(const QString &path, QString *error) {
    unlock();
    const int fd = openForLock(path);
    // LOCK_SH without LOCK_NB waits out another descriptor's exclusive probe, so a probe running
    // at the same moment delays this call instead of failing it.
    if (fd < 0 || flockRetrying(fd, LOCK_SH) != 0) {
        if (error)
            *error = QStringLiteral("Cannot lock %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void FileLock::unlock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
    m_fd = -1;
    m_path.clear();
}

bool FileLock::isHeldByAnother(const QString &path) {
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    // Any error other than EWOULDBLOCK counts as not held.
    const bool held = flockRetrying(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool FileLock::removeIfNotHeld(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = openForLock(path);
    if (fd < 0) // unreadable: nobody of ours can hold it either
        return ::unlink(native.constData()) == 0;
    bool removed = false;
    // If the exclusive probe fails, some holder exists and the file stays.
    if (flockRetrying(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(native.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace picbook
