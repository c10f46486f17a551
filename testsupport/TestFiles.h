#pragma once

#include <QString>
#include <QTemporaryDir>

namespace picbook::testing {

// The database password the test albums are made with.
inline const QString TestDatabasePassword = QStringLiteral("test-db-password");

// Creates a blank album database named name in dir; returns
// its path (the test fails when it cannot be made).
QString makeAlbum(const QTemporaryDir &dir, const QString &name,
                  const QString &databasePassword = TestDatabasePassword);

// The connection string of path with the test database password.
QString testConnectionString(const QString &path,
                             const QString &databasePassword = TestDatabasePassword);

// Writes bytes to dir/name and returns the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// The file's whole content ("" when it cannot be read).
QByteArray readFile(const QString &path);

} // namespace picbook::testing
