/*
 * Issues and checks one-time launch tokens, each kept as a file in the private runtime directory.
 * issue() creates a uniquely named launch-<hex>.token file and writes four fields separated by
 * line breaks: the magic text, 64 hex digits of random token, the issue time in milliseconds since
 * the epoch, and the album's comparable path. It then returns the file's path. consume() checks
 * where that path points and opens it without following links. It checks the owner and file type,
 * reads the content and unlinks the file, then checks the mode, format, age and album. The Clock
 * overloads take the time from the given clock, the others from a SystemClock.
 */
#include "LaunchToken.h"

#include "Clock.h"
#include "TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picbook {

namespace {

constexpr char kMagic[] = "picbook-launch-token/1";
constexpr int kTokenBytes = 32;
// Content longer than this makes consume() answer Malformed.
constexpr qint64 kMaxFileBytes = 16 * 1024;
// A little slack for clocks that disagree between issue and use.
constexpr std::int64_t kFutureSlackMs = 5'000;

// Returns 2 * bytes lowercase hex digits and wipes the raw random bytes afterwards; 8 bytes give
// the 16-digit part of a token file name.
QString randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    randombytes_buf(raw.data(), size_t(raw.size()));
    const QString hex = QString::fromLatin1(raw.toHex());
    sodium_memzero(raw.data(), size_t(raw.size()));
    return hex;
}

// Only lowercase digits pass, as toHex() writes them, so an uppercase token counts as malformed.
bool isHex(const QByteArray &text, int length) {
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Retries on EINTR and carries on after short writes; a zero-length or failed write returns false.
bool writeAll(int fd, const QByteArray &data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads at most kMaxFileBytes + 1 bytes; the caller refuses anything longer.
QByteArray readAll(int fd) {
    QByteArray data;
    char buffer[4096];
    while (data.size() <= kMaxFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, n);
    }
    return data;
}

// The parent directory plus '/' must equal privateRuntimeDir() exactly, matching how issue()
// builds its path as dir + name.
bool isInPrivateDir(const QString &path) {
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(QDir::cleanPath(path));
    return info.absolutePath() + QLatin1Char('/') == dir &&
           info.fileName().startsWith(QStringLiteral("launch-")) &&
           info.fileName().endsWith(QStringLiteral(".token"));
}

} // namespace

QString LaunchToken::comparablePath(const QString &albumPath) {
    const QFileInfo info(albumPath);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a missing file, so the cleaned absolute path is used in its
    // place.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString LaunchToken::issue(const QString &albumPath, QString *error) {
    SystemClock clock;
    return issue(albumPath, clock, error);
}

QString LaunchToken::issue(const QString &albumPath, const Clock &clock, QString *error) {
    // randombytes_buf() needs a successful sodium_init() first.
    if (sodium_init() < 0) {
        if (error)
            *error = QStringLiteral("The random number source is unavailable.");
        return {};
    }
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty()) {
        if (error)
            *error = QStringLiteral("The private temporary directory is unavailable.");
        return {};
    }
    const QString name = QStringLiteral("launch-") + randomHex(8) + QStringLiteral(".token");
    const int fd = createTempFileExclusive(dir, name, error);
    if (fd < 0)
        return {};
    const QString path = dir + name;
    // Example layout: "picbook-launch-token/1\n<64 hex>\n<ms>\n/albums/x"; the path comes last and
    // has no trailing break.
    const QByteArray content = QByteArray(kMagic) + '\n' + randomHex(kTokenBytes).toLatin1() +
                               '\n' + QByteArray::number(clock.now().toMSecsSinceEpoch()) + '\n' +
                               comparablePath(albumPath).toUtf8();
    const bool written = writeAll(fd, content);
    ::close(fd);
    // A partly written file is removed so that no broken token stays behind.
    if (!written) {
        ::unlink(QFile::encodeName(path).constData());
        if (error)
            *error = QStringLiteral("Cannot write %1.").arg(path);
        return {};
    }
    return path;
}

LaunchToken::Result LaunchToken::consume(const QString &envValue, const QString &albumPath) {
    SystemClock clock;
    return consume(envValue, albumPath, clock);
}

LaunchToken::Result LaunchToken::consume(const QString &envValue, const QString &albumPath,
                                         const Clock &clock) {
    if (envValue.isEmpty())
        return Result::Missing;
    if (!isInPrivateDir(envValue))
        return Result::NotPrivate;
    const QByteArray path = QFile::encodeName(QDir::cleanPath(envValue));
    // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps open() from waiting on a FIFO; fstat
    // below rejects anything but a regular file.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Result::Missing : Result::NotPrivate;

    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return Result::NotPrivate;
    }
    const QByteArray content = readAll(fd);
    ::close(fd);
    // Ours from here on: used up whatever the verdict.
    if (::unlink(path.constData()) != 0)
        return Result::NotPrivate;
    // The mode is checked after the unlink, so a token with wrong permissions is still used up.
    if ((st.st_mode & 07777) != 0600)
        return Result::NotPrivate;
    if (content.size() > kMaxFileBytes)
        return Result::Malformed;

    const QList<QByteArray> lines = content.split('\n');
    // More than four parts is fine, because the path may itself contain line breaks.
    if (lines.size() < 4 || lines.at(0) != kMagic || !isHex(lines.at(1), 2 * kTokenBytes))
        return Result::Malformed;
    bool ok = false;
    const qint64 issued = lines.at(2).toLongLong(&ok);
    if (!ok)
        return Result::Malformed;
    const qint64 age = clock.now().toMSecsSinceEpoch() - issued;
    // With MaxAgeMs at 120000, an age of 125000 is Stale; a token dated 3000 ms ahead gives an age
    // of -3000, which is within the slack and passes.
    if (age > MaxAgeMs || age < -kFutureSlackMs)
        return Result::Stale;
    // The path is everything after the third line break: it may hold breaks itself.
    const qsizetype start = lines.at(0).size() + lines.at(1).size() + lines.at(2).size() + 3;
    // Field lengths of 22, 64 and 13 plus three breaks put the path at offset 102.
    const QString stored = QString::fromUtf8(content.mid(start));
    // An exact comparison: any difference in the comparable forms gives OtherAlbum.
    if (stored != comparablePath(albumPath))
        return Result::OtherAlbum;
    return Result::Valid;
}

} // namespace picbook
