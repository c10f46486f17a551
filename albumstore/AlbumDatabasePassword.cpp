/*
 * Returns the first non-empty Album/DatabasePassword value, reading the user's profile before the
 * installed picbook.ini; otherwise an empty string.
 */
#include "AlbumDatabasePassword.h"

#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>

namespace picbook {

QString albumDatabasePassword() {
    const QString section = QStringLiteral("Album");
    const QString key = QStringLiteral("DatabasePassword");
    for (const QString &profile :
         {profilePath(), installedDataDir() + QStringLiteral("/picbook.ini")}) {
        const std::optional<QString> value = ProfileFile::readValue(profile, section, key);
        if (value && !value->isEmpty())
            return *value;
    }
    return {};
}

} // namespace picbook
