#include "EngineError.h"

#include <cstring>
#include <sqlite3.h>

namespace picbook::db {

QString engineErrorText(sqlite3 *db) {
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    const int primary = sqlite3_extended_errcode(db) & 0xFF;
    const bool fromSystem = primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                            primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
    if (const int code = sqlite3_system_errno(db); fromSystem && code != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(code));
        if (!text.contains(reason))
            text += QStringLiteral(": ") + reason;
    }
    return text;
}

} // namespace picbook::db
