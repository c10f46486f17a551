/*
 * Test helpers that build a fresh album from the schema SQL file whose path is compiled in, make
 * its connection string, and write or read whole files. Failures are reported as non-fatal
 * expectations, so the calling test keeps running.
 */
#include "TestAlbum.h"

#include <AlbumDatabaseBuilder.h>
#include <ConnectionString.h>
#include <QFile>
#include <gtest/gtest.h>

namespace picbook::testing {

// Returns the path even when creation failed; the failure only shows up as a failed expectation.
QString makeAlbum(const QTemporaryDir &dir, const QString &name, const QString &databasePassword) {
    const QString path = dir.filePath(name);
    QString error;
    // An unreadable schema file gives empty text, which the next line reports.
    const QString schema = QString::fromUtf8(readFile(QStringLiteral(PICBOOK_SCHEMA_SQL)));
    EXPECT_FALSE(schema.isEmpty());
    EXPECT_TRUE(db::createAlbumDatabase(path, schema, databasePassword, &error))
        << error.toStdString();
    return path;
}

QString testConnectionString(const QString &path, const QString &databasePassword) {
    return db::albumConnectionString(path, databasePassword);
}

// Truncates any existing file of that name before writing.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, just like an empty file.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace picbook::testing
