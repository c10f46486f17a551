/*
 * Reads and writes INI profiles through IniDocument, with loadBytes as the one place that touches
 * the file for reading. Reads parse what loadBytes returns and pass each value through
 * readableValue. writeValues checks every name and value first, then loads and parses the current
 * file and applies all keys to that one document. It writes the result back through QSaveFile, so
 * either every key lands or the file on disk stays as it was.
 */
#include "ProfileFile.h"

#include "BoundedRead.h"
#include "IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace picbook {

namespace {

// Reads the whole file; a missing file is an empty profile. Anything else
// that cannot be read is reported, so that a write never replaces a profile
// it could not see.
std::optional<QByteArray> loadBytes(const QString &path, bool *exists, QString *error) {
    // exists and error must point to storage; exists is set before any other check so callers can
    // tell a missing file from an empty one.
    const QFileInfo info(path);
    *exists = info.exists();
    if (!*exists)
        return QByteArray();
    if (!info.isFile()) {
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return std::nullopt;
    }
    if (info.size() > ProfileFile::MaxFileSize) {
        *error = QStringLiteral("%1 is too large for a profile").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // The file may have grown since stat; the read stops past the limit.
    std::optional<QByteArray> bytes = readBounded(file, ProfileFile::MaxFileSize);
    // readBounded gives no bytes either on a device error or past the limit; with no error on the
    // device, the failure is taken as the size limit.
    if (!bytes)
        *error = file.error() != QFileDevice::NoError
                     ? QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())
                     : QStringLiteral("%1 is too large for a profile").arg(path);
    return bytes;
}

std::optional<IniDocument> loadDocument(const QString &path) {
    bool exists = false;
    QString error;
    const auto bytes = loadBytes(path, &exists, &error);
    // A missing file gives nullopt here, whereas readSection reads it as an empty document and
    // returns an empty list.
    if (!bytes || !exists)
        return std::nullopt;
    return IniDocument::parse(*bytes);
}

// Any of the three characters makes a name or value unfit for one line of the file.
bool hasLineBreak(const QString &text) {
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

QString ProfileFile::readableValue(const QString &stored) {
    QString v = stored;
    // Only a matching pair is removed: "abc" gives abc and 'x' gives x, while "x' and a lone "
    // stay as they are; the cut to MaxValueLength comes after the quotes are gone.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(MaxValueLength);
}

std::optional<QString> ProfileFile::readValue(const QString &path, const QString &section,
                                              const QString &key) {
    const auto doc = loadDocument(path);
    if (!doc)
        return std::nullopt;
    const auto stored = doc->value(section, key);
    if (!stored)
        return std::nullopt;
    return readableValue(*stored);
}

std::optional<QList<QPair<QString, QString>>> ProfileFile::readSection(const QString &path,
                                                                       const QString &section) {
    bool exists = false;
    QString error;
    const auto bytes = loadBytes(path, &exists, &error);
    if (!bytes)
        return std::nullopt;
    auto entries = IniDocument::parse(*bytes).entries(section);
    for (auto &entry : entries)
        entry.second = readableValue(entry.second);
    return entries;
}

bool ProfileFile::writeValue(const QString &path, const QString &section, const QString &key,
                             const QString &value) {
    return writeValue(path, section, key, value, nullptr);
}

bool ProfileFile::writeValue(const QString &path, const QString &section, const QString &key,
                             const QString &value, QString *error) {
    return writeValues(path, section, {{key, value}}, error);
}

bool ProfileFile::writeValues(const QString &path, const QString &section,
                              const QList<QPair<QString, QString>> &values, QString *error) {
    if (path.isEmpty())
        return fail(error, QStringLiteral("No profile file name"));
    // A section is refused when blank after trimming, but is passed to setValue as given.
    if (section.trimmed().isEmpty() || hasLineBreak(section))
        return fail(error, QStringLiteral("Invalid section name"));
    for (const auto &[key, value] : values) {
        // Checks run on the trimmed key, so " ;x" is refused as a comment line and "  " as empty,
        // while blanks inside a key are allowed.
        const QString k = key.trimmed();
        if (k.isEmpty() || hasLineBreak(k) || k.contains(u'=') || k.startsWith(u'[') ||
            k.startsWith(u';'))
            return fail(error, QStringLiteral("Invalid key name \"%1\"").arg(key));
        if (hasLineBreak(value))
            return fail(error, QStringLiteral("A profile value must be a single line"));
    }

    // Loading happens only after every pair passed, so a bad key leaves the file untouched, and a
    // file that exists but cannot be read is reported rather than overwritten with a fresh
    // document.
    bool exists = false;
    QString loadError;
    const auto bytes = loadBytes(path, &exists, &loadError);
    if (!bytes)
        return fail(error, loadError);

    IniDocument doc = IniDocument::parse(*bytes);
    for (const auto &[key, value] : values)
        doc.setValue(section, key, value);

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(error, QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    const QByteArray out = doc.serialize();
    if (file.write(out) != out.size()) {
        // cancelWriting discards the temporary file so the partial content never replaces the
        // profile.
        file.cancelWriting();
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    // commit renames the temporary file over the profile; a failure here leaves the old file in
    // place.
    if (!file.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace picbook
