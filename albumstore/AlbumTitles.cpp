/*
 * Lists album files and their titles. readAlbumTitle opens one file read-only and reads the first
 * Title of its setting table. listAlbumFiles names the albums in a folder. AlbumTitleCache calls
 * readAlbumTitle for a path again only when stat shows a new size or modification time.
 */
#include "AlbumTitles.h"

#include "Connection.h"
#include "ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace picbook {

std::optional<QString> readAlbumTitle(const QString &path, const QString &databasePassword) {
    db::Connection file;
    if (!file.openForReading(db::albumConnectionString(path, databasePassword)))
        return std::nullopt;
    // When there is no row, scalar yields a null QVariant, which the check below turns into an
    // empty title.
    const std::optional<QVariant> title =
        file.scalar(QStringLiteral("select Title from setting limit 1"));
    if (!title)
        return std::nullopt;
    // A title that holds bytes is not text; a damaged album must not show them.
    if (title->isNull() || title->typeId() == QMetaType::QByteArray)
        return QString();
    return title->toString();
}

QStringList listAlbumFiles(const QString &dir) {
    QDir folder(dir);
    // QDir would read an empty string as the current directory, so an empty string counts as no
    // folder.
    if (dir.isEmpty() || !folder.exists())
        return {};
    folder.setNameFilters({QStringLiteral("*.pbk")});
    folder.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    // Name filters compare case-insensitively unless told otherwise, so
    // "TRIP.PBK" is found too; hidden files are left out by the filter.
    QStringList names;
    for (const QFileInfo &info : folder.entryInfoList())
        if (info.isFile() && !info.fileName().startsWith(QLatin1Char('.')))
            names << info.fileName();
    return names;
}

AlbumTitleCache::AlbumTitleCache(QString databasePassword)
    : m_databasePassword(std::move(databasePassword)) {}

QString AlbumTitleCache::title(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // This is nanoseconds since the epoch: 5 s and 20 ns gives 5000000020.
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    // operator[] adds a new Entry with size -1, which no file has, so the first call for a path
    // always reads the file.
    Entry &entry = m_entries[path];
    if (entry.size == qint64(st.st_size) && entry.modifiedNs == modified)
        return entry.title;
    ++m_reads;
    entry = {qint64(st.st_size), modified,
             readAlbumTitle(path, m_databasePassword).value_or(QString())};
    return entry.title;
}

} // namespace picbook
