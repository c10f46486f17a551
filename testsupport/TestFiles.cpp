/*
 * Helpers that make album databases and plain files inside a test's temporary directory and read
 * files back. Failures are reported through non-fatal EXPECT_TRUE checks, so the test goes on and
 * a path is still returned.
 */
#include "TestFiles.h"

#include <QFile>
#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/ConnectionString.h>
#include <gtest/gtest.h>

namespace picbook::testing {

QString makeAlbum(const QTemporaryDir &dir, const QString &name, const QString &databasePassword) {
    const QString path = dir.filePath(name);
    QString error;
    // On failure the test is marked failed and the error text is printed, but the path is returned
    // anyway.
    EXPECT_TRUE(db::createBlankAlbum(path, databasePassword, &error)) << error.toStdString();
    return path;
}

QString testConnectionString(const QString &path, const QString &databasePassword) {
    return db::albumConnectionString(path, databasePassword);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // When the open fails the write is still attempted and the path returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace picbook::testing
