/*
 * Creates a new album SQLite file. It refuses an existing path and builds the password verifier
 * before touching the disk. It then opens the file with create, runs the schema script, and
 * inserts the verifier under MetaPasswordKey into MetaTable. Any failure closes the handle,
 * deletes the partly made file and reports the reason through failWith. createBlankAlbum passes
 * the built-in schema text.
 */
#include "AlbumDatabaseBuilder.h"

#include "AlbumFormat.h"
#include "DatabasePassword.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace picbook::db {

extern const char *const kAlbumSchemaSql;

namespace {

// Stores text only when error is non-null and returns false, so callers can return its result
// directly.
bool failWith(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool createAlbumDatabase(const QString &path, const QString &schemaSql,
                         const QString &databasePassword, QString *error) {
    if (QFileInfo::exists(path))
        return failWith(error, QStringLiteral("'%1' exists already.").arg(path));
    const QString verifier = makeDatabasePasswordVerifier(databasePassword);
    if (verifier.isEmpty())
        return failWith(error, QStringLiteral("The password verifier cannot be made."));

    sqlite3 *db = nullptr;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // sqlite3_open_v2 can hand back a handle even when it fails, so db is closed further down
    // whatever rc is.
    int rc = sqlite3_open_v2(QFile::encodeName(absolute).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString why;
    if (rc == SQLITE_OK) {
        char *message = nullptr;
        rc = sqlite3_exec(db, schemaSql.toUtf8().constData(), nullptr, nullptr, &message);
        // message is set only when the script fails; SQLite allocated it, so sqlite3_free releases
        // it.
        if (message) {
            why = QString::fromUtf8(message);
            sqlite3_free(message);
        }
    }
    if (rc == SQLITE_OK) {
        sqlite3_stmt *insert = nullptr;
        const QByteArray sql = QStringLiteral("insert into %1 (key, value) values (?, ?)")
                                   .arg(QString(MetaTable))
                                   .toUtf8();
        rc = sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray key = QString(MetaPasswordKey).toUtf8();
            const QByteArray value = verifier.toUtf8();
            sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            // Any step result other than SQLITE_DONE becomes SQLITE_ERROR, so the single rc checks
            // below cover it.
            rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        }
        if (rc != SQLITE_OK)
            why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(insert);
    }
    // Falls back to the handle's message, or to the text of rc when open produced no handle.
    if (rc != SQLITE_OK && why.isEmpty())
        why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        // Closing first and removing afterwards leaves no half-built album at path.
        QFile::remove(absolute);
        return failWith(error, QStringLiteral("Cannot create '%1': %2").arg(path, why));
    }
    return true;
}

QString albumSchemaSql() {
    return QString::fromUtf8(kAlbumSchemaSql);
}

bool createBlankAlbum(const QString &path, const QString &databasePassword, QString *error) {
    return createAlbumDatabase(path, albumSchemaSql(), databasePassword, error);
}

} // namespace picbook::db
