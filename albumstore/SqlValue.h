#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace picbook::db {

// How values cross into SQLite: null/invalid as NULL, Booleans as 0 or 1,
// integers as INTEGER, floating point as REAL, QByteArray as BLOB, dates as
// ISO text ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", local time, no zone), the
// rest as TEXT. Returns the SQLite result code.
ALBUMSTORE_EXPORT int bindVariant(sqlite3_stmt *statement, int index, const QVariant &value);

// A result column as a QVariant: qlonglong, double, QString, QByteArray, or a
// null QVariant for NULL.
[[nodiscard]] ALBUMSTORE_EXPORT QVariant columnVariant(sqlite3_stmt *statement, int column);

// The stored text of a date/time column as a QDateTime when it has one of the
// forms this system writes ("yyyy-MM-dd[ HH:mm:ss]", ISO with 'T',
// "MM/dd/yyyy"); other values are returned unchanged.
[[nodiscard]] ALBUMSTORE_EXPORT QVariant dateTimeFromStored(const QVariant &stored);

// True when a declared column type has BLOB affinity (contains "BLOB", or is
// empty) in SQLite's rules.
[[nodiscard]] ALBUMSTORE_EXPORT bool hasBlobAffinity(const QString &declaredType);
// True when a declared column type names a date or time.
[[nodiscard]] ALBUMSTORE_EXPORT bool isDateTimeType(const QString &declaredType);

} // namespace picbook::db
