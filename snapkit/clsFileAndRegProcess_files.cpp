#include "clsFileAndRegProcess_p.h"

#include <platform/FileLock.h>
#include <platform/TempDir.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace snapkit {

namespace {

bool hasWildcard(const QString &s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// '*' any run of characters, '?' exactly one; case ignored like the file
// search the interface was built on.
bool wildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') ||
                                          pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool nameMatches(const QString &pattern, const QString &name) {
    // "*.*" has always meant every file, names without a dot included.
    if (pattern == QStringLiteral("*.*"))
        return true;
    return wildcardMatch(pattern, name);
}

// Hidden files never match: dot-names and anything that is not a regular file.
bool isSearchable(const QFileInfo &info) {
    return !info.fileName().startsWith(QLatin1Char('.')) && info.isFile();
}

// A file search: the bare names of the regular, visible files matching a
// path whose last element may hold '*' and '?', in directory order.
template <typename Visit> void searchFiles(const QString &pattern, Visit visit) {
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QStringLiteral(".") : pattern.left(slash + 1);
    const QString leaf = pattern.mid(slash + 1);
    if (leaf.isEmpty())
        return;
    if (!hasWildcard(leaf)) {
        if (isSearchable(QFileInfo(pattern)))
            visit(leaf);
        return;
    }
    if (hasWildcard(dir))
        return;
    QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (isSearchable(info) && nameMatches(leaf, info.fileName()))
            visit(info.fileName());
    }
}

// A line ends at CR or CR LF; a lone LF stays part of its line.
QString withCrLfLines(const QString &text) {
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    QString line;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += line;
            out += QLatin1String("\r\n");
            line.clear();
            pending = false;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace

QString clsFileAndRegProcess::getTempDir() const {
    return picbook::privateTempDir();
}

QStringList
clsFileAndRegProcess::getFilesByPointExtraFileNameInArray(const QString &path,
                                                          const QString &ExtFileName) const {
    QString dir = path.trimmed();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // The list keeps the interface's shape: upper bound 50 to start, grown to
    // index + 50 whenever full, cut to the count at the end, and one empty
    // entry when nothing matched.
    QStringList names;
    qsizetype upper = 50;
    names.resize(upper + 1);
    qsizetype count = 0;
    searchFiles(dir + QStringLiteral("*.") + ExtFileName, [&](const QString &name) {
        if (count > upper) {
            upper = count + 50;
            names.resize(upper + 1);
        }
        names[count++] = name;
    });
    names.resize(count == 0 ? 1 : count);
    return names;
}

QString
clsFileAndRegProcess::getTempFileNameWithoutPath(const QString &strPointExtraFilename) const {
    const QTime time = d->clk().now().time();
    // r in [0, 1) gives 1 .. 100000; the clamp guards a generator that
    // returns exactly 1.
    const double r = d->rng().next();
    const auto number =
        std::clamp<std::int64_t>(std::int64_t(std::floor(r * 100000.0 + 1.0)), 1, 100000);
    return time.toString(QStringLiteral("hhmmss")) + QStringLiteral("12") +
           QString::number(time.second()) + QString::number(number) + QLatin1Char('.') +
           strPointExtraFilename;
}

bool clsFileAndRegProcess::FileExists(const QString &FileName) const {
    if (FileName.trimmed().isEmpty())
        return false;
    bool found = false;
    searchFiles(FileName, [&](const QString &) { found = true; });
    return found;
}

QString clsFileAndRegProcess::ClearFile(const QString &strTempDir,
                                        const QString &strExtraFileName) {
    // Without its trailing '/' the directory would be glued to each name and
    // could hit a neighbouring file: delete nothing, as the interface always did.
    if (!strTempDir.endsWith(QLatin1Char('/')) || strExtraFileName.contains(QLatin1Char('/')))
        return {};
    const QStringList names = getFilesByPointExtraFileNameInArray(strTempDir, strExtraFileName);
    for (const QString &name : names) {
        if (!name.isEmpty())
            picbook::FileLock::removeIfNotHeld(strTempDir + name);
    }
    return {};
}

bool clsFileAndRegProcess::isValidateDirectory(const QString &strDirectory) const {
    if (strDirectory.trimmed().isEmpty())
        return false;
    return QFileInfo(strDirectory).isDir();
}

QDate clsFileAndRegProcess::getFileDate(const QString &strFileName) const {
    static const QDate zeroFileTime(1601, 1, 1);
    struct statx st {};
    if (strFileName.isEmpty() || ::statx(AT_FDCWD, QFile::encodeName(strFileName).constData(), 0,
                                         STATX_BTIME | STATX_MTIME, &st) != 0)
        return zeroFileTime;
    const struct statx_timestamp &ts = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    return QDateTime::fromSecsSinceEpoch(ts.tv_sec, Qt::UTC).date();
}

Variant clsFileAndRegProcess::ValueIfNull(const Variant &inputValue,
                                          const Variant &changeValue) const {
    return (inputValue.isNull() || inputValue.isEmpty()) ? changeValue : inputValue;
}

QString clsFileAndRegProcess::changeSql(const QString &strSql) const {
    QString out = strSql;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString clsFileAndRegProcess::getTxtFileContent(const QString &strFileName) const {
    if (!FileExists(strFileName))
        return {};
    QFile file(strFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A read error part-way keeps what was read: the lines before it.
    return withCrLfLines(QString::fromLocal8Bit(file.readAll()));
}

} // namespace snapkit
