/*
 * Keeps registry-style string values in one IniDocument file, mapping each hive and key path to a
 * section with sectionName and an empty value name to "@". readValue and writeValue each read the
 * whole file, bounded to 4 MiB. writeValue replaces the file through QSaveFile with every value
 * wrapped in double quotes, which readValue strips again.
 */
#include "RegistryStore.h"

#include "BoundedRead.h"
#include "IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace picbook {

namespace {

// The registry file is small; anything beyond this is not ours to parse.
constexpr qint64 MaxRegistryFileSize = 4 * 1024 * 1024;

// The unnamed value of a key and a value literally named "@" share one entry.
QString storedName(const QString &valueName) {
    return valueName.isEmpty() ? QStringLiteral("@") : valueName;
}

bool singleLine(const QString &text) {
    return !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar(0));
}

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

RegistryStore::RegistryStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString RegistryStore::hiveName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRoot::Users:
        return QStringLiteral("HKEY_USERS");
    case RegRoot::PerformanceData:
        return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case RegRoot::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case RegRoot::DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    }
    // An unknown root falls through the switch; 0x80000007 gives "HKEY_0x80000007", always eight
    // hex digits.
    return QStringLiteral("HKEY_0x%1").arg(quint32(root), 8, 16, QLatin1Char('0'));
}

QString RegistryStore::sectionName(RegRoot root, const QString &keyPath) {
    // SkipEmptyParts drops leading, trailing and doubled separators: "\Software\\Brightwing\"
    // under LocalMachine gives HKEY_LOCAL_MACHINE\Software\Brightwing.
    const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    QString section = hiveName(root);
    for (const QString &part : parts)
        section += u'\\' + part;
    return section;
}

std::optional<QString> RegistryStore::readValue(RegRoot root, const QString &keyPath,
                                                const QString &valueName) const {
    QFile file(m_filePath);
    // A missing file has size 0 and then fails to open, so it reads as absent; the size check
    // keeps an oversized file from being read at all.
    if (QFileInfo(m_filePath).size() > MaxRegistryFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> bytes = readBounded(file, MaxRegistryFileSize);
    if (!bytes)
        return std::nullopt;
    const IniDocument doc = IniDocument::parse(*bytes);
    auto stored = doc.value(sectionName(root, keyPath), storedName(valueName));
    if (!stored)
        return std::nullopt;
    QString text = *stored;
    // Only double quotes are stripped, matching what writeValue adds; a value stored without
    // quotes comes back as written.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.mid(1, text.size() - 2);
    if (text.size() > MaxValueLength)
        return std::nullopt;
    return text;
}

bool RegistryStore::writeValue(RegRoot root, const QString &keyPath, const QString &valueName,
                               const QString &text, QString *error) {
    const QString name = storedName(valueName);
    // Unlike the key path, the value name is refused rather than trimmed when it has outer blanks,
    // and it may not start like a section or comment line.
    if (!singleLine(keyPath) || !singleLine(name) || name.contains(u'=') ||
        name.trimmed() != name || name.startsWith(u'[') || name.startsWith(u';'))
        return fail(error, QStringLiteral("Invalid registry key or value name"));
    if (!singleLine(text))
        return fail(error, QStringLiteral("A registry value must be a single line"));
    if (text.size() > MaxValueLength)
        return fail(
            error,
            QStringLiteral("A registry value holds at most %1 characters").arg(MaxValueLength));

    QByteArray bytes;
    const QFileInfo info(m_filePath);
    // Without a file the document starts empty; an existing file that is not regular, too large or
    // unreadable stops the write before anything is replaced.
    if (info.exists()) {
        QFile file(m_filePath);
        std::optional<QByteArray> read;
        if (info.isFile() && info.size() <= MaxRegistryFileSize && file.open(QIODevice::ReadOnly))
            read = readBounded(file, MaxRegistryFileSize);
        if (!read)
            return fail(error, QStringLiteral("Cannot read the registry file %1").arg(m_filePath));
        bytes = *read;
    }
    IniDocument doc = IniDocument::parse(bytes);
    // The quotes keep leading and trailing blanks of text; with them the stored value is at most
    // 257 characters.
    doc.setValue(sectionName(root, keyPath), name, u'"' + text + u'"');

    if (!QDir().mkpath(info.absolutePath()))
        return fail(error, QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    QSaveFile out(m_filePath);
    const QByteArray data = doc.serialize();
    // Evaluation stops at the first failed step, and QSaveFile discards its temporary file when
    // destroyed without a commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        return fail(error, QStringLiteral("Cannot write the registry file %1: %2")
                               .arg(m_filePath, out.errorString()));
    return true;
}

} // namespace picbook
