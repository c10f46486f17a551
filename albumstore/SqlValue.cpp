/*
 * Converts between QVariant values and SQLite's storage classes in both directions, and classifies
 * declared column types. bindVariant picks a binder from the variant's type id. columnVariant
 * reads values back by each value's storage class, so a date bound as text returns as a QString.
 * dateTimeFromStored then turns that text back into a QDateTime, and callers can use
 * isDateTimeType to decide when to apply it.
 */
#include "SqlValue.h"

#include <QDateTime>
#include <sqlite3.h>

namespace picbook::db {

int bindVariant(sqlite3_stmt *statement, int index, const QVariant &value) {
    // An invalid or null variant binds as NULL before its type is examined.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every integer width, signed or unsigned, and the character types are bound through one
        // 64-bit conversion.
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because bytes is
        // destroyed when this case returns.
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        // The temporary UTF-8 array lives until the end of the full expression, and
        // SQLITE_TRANSIENT copies it; length -1 reads up to its terminating NUL.
        return sqlite3_bind_text(
            statement, index,
            value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(), -1,
            SQLITE_TRANSIENT);
    case QMetaType::QDateTime:
        // The format has no milliseconds or zone, so both are dropped on the way in.
        return sqlite3_bind_text(
            statement, index,
            value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(),
            -1, SQLITE_TRANSIENT);
    default: {
        // Any other type, QString included, is bound through toString.
        const QByteArray text = value.toString().toUtf8();
        // The explicit byte length keeps text with embedded NULs whole.
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QVariant columnVariant(sqlite3_stmt *statement, int column) {
    // The switch follows the storage class of this row's value, not the declared column type, so
    // one column can yield different variant types from row to row.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its byte count so that the count matches the converted text.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        // A zero-length blob may give a null pointer, which here becomes an empty QByteArray.
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        // SQLITE_NULL comes here and yields a null QVariant.
        return QVariant();
    }
}

QVariant dateTimeFromStored(const QVariant &stored) {
    // A value that is not a string, such as an already-typed QDateTime, a number or a null, passes
    // through unchanged.
    if (stored.typeId() != QMetaType::QString)
        return stored;
    const QString text = stored.toString().trimmed();
    // Formats are tried in order and the first that parses wins: a bare yyyy-MM-dd text fails the
    // first two and parses as midnight by the third.
    for (const QString &format :
         {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
          QStringLiteral("yyyy-MM-dd"), QStringLiteral("MM/dd/yyyy"),
          QStringLiteral("MM/dd/yyyy HH:mm:ss")}) {
        const QDateTime when = QDateTime::fromString(text, format);
        if (when.isValid())
            return QVariant(when);
    }
    // Text that matches no format comes back as the original string.
    return stored;
}

bool hasBlobAffinity(const QString &declaredType) {
    // A declared type made only of spaces counts as no type at all.
    return declaredType.trimmed().isEmpty() ||
           declaredType.contains(QLatin1StringView("BLOB"), Qt::CaseInsensitive);
}

bool isDateTimeType(const QString &declaredType) {
    // This is a substring match, so "DATETIME", "TIMESTAMP" and also "UPDATED" all count.
    return declaredType.contains(QLatin1StringView("DATE"), Qt::CaseInsensitive) ||
           declaredType.contains(QLatin1StringView("TIME"), Qt::CaseInsensitive);
}

} // namespace picbook::db
