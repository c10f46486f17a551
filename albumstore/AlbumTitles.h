#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <unordered_map>

namespace picbook {

// The title stored in the album file at path, read in place with a quick,
// read-only look (the header checks and the database password, no check of
// every page, no working copy), so a list of albums costs the same whatever
// their size. An empty title reads as "". nullopt when the file cannot be
// read as an album. Any thread; each call opens its own connection.
[[nodiscard]] ALBUMSTORE_EXPORT std::optional<QString>
readAlbumTitle(const QString &path, const QString &databasePassword);

// The names of the album files in dir: regular files, not hidden, whose
// extension is "pbk" in any letter case, sorted by name ignoring case. Empty
// when dir is not a directory.
[[nodiscard]] ALBUMSTORE_EXPORT QStringList listAlbumFiles(const QString &dir);

// Album titles for lists, remembered by path and looked at again only when
// the file's size or modification time changed. A file that is not an album
// gets an empty title. Not thread-safe; one per list.
class ALBUMSTORE_EXPORT AlbumTitleCache {
public:
    explicit AlbumTitleCache(QString databasePassword);

    [[nodiscard]] QString title(const QString &path);
    // How many files were actually opened so far (for tests and benchmarks).
    [[nodiscard]] int reads() const { return m_reads; }

private:
    struct Entry {
        qint64 size = -1;
        qint64 modifiedNs = -1;
        QString title;
    };
    QString m_databasePassword;
    std::unordered_map<QString, Entry> m_entries;
    int m_reads = 0;
};

} // namespace picbook
