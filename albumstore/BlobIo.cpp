/*
 * Moves long binary values of an album database in place through SQLite incremental blob handles.
 * BlobHandle wraps one handle and closes it on destruction. copyBytes streams bytes between two
 * cells in fixed chunks. A blob handle can neither grow nor shrink a value, so resizeBlob saves
 * the kept prefix in a row of a temporary table, rewrites the cell as zeros of the new size, then
 * copies the prefix back.
 */
#include "BlobIo.h"

#include "EngineError.h"

#include "Connection.h"
#include "SqlText.h"

#include <algorithm>
#include <sqlite3.h>

namespace picbook::db {

namespace {

constexpr int CopyChunk = 64 * 1024;
const QString ScratchTable = QStringLiteral("picbook_scratch");

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// Opens the source read-only and the target writable, then copies count bytes in chunks of
// CopyChunk: 150000 bytes go as 65536, 65536 and 18928. Both handles close when they leave scope,
// also after an early failure.
bool copyBytes(sqlite3 *db, const BlobCell &from, const BlobCell &to, std::int64_t count,
               QString *error) {
    BlobHandle source;
    BlobHandle target;
    if (!source.open(db, from, false, error) || !target.open(db, to, true, error))
        return false;
    QByteArray buffer(CopyChunk, Qt::Uninitialized);
    for (std::int64_t offset = 0; offset < count;) {
        const int n = int(std::min<std::int64_t>(CopyChunk, count - offset));
        if (!source.read(offset, buffer.data(), n, error) ||
            !target.write(offset, buffer.constData(), n, error))
            return false;
        offset += n;
    }
    return true;
}

// Replaces the whole value with size zero bytes. The table and column are quoted as identifiers,
// while the size and rowid are bound as parameters.
bool setZeroBlob(Connection &connection, const BlobCell &cell, std::int64_t size, QString *error) {
    StatementLease update =
        connection.prepare(QStringLiteral("update %1 set %2=zeroblob(?) where _rowid_=?")
                               .arg(quoteIdentifier(cell.table), quoteIdentifier(cell.column)),
                           error);
    return update && update->bind({qlonglong(size), qlonglong(cell.rowid)}, error) &&
           update->run(error);
}

} // namespace

bool BlobHandle::open(sqlite3 *db, const BlobCell &cell, bool writable, QString *error) {
    // Reopening an object first closes any handle it still holds.
    close();
    m_db = db;
    const int rc =
        sqlite3_blob_open(db, cell.schema, cell.table.toUtf8().constData(),
                          cell.column.toUtf8().constData(), cell.rowid, writable ? 1 : 0, &m_blob);
    if (rc != SQLITE_OK) {
        setError(error, engineErrorText(db));
        close();
        return false;
    }
    m_writable = writable;
    return true;
}

void BlobHandle::close() {
    if (m_blob)
        sqlite3_blob_close(m_blob);
    m_blob = nullptr;
    m_writable = false;
}

std::int64_t BlobHandle::size() const {
    return m_blob ? sqlite3_blob_bytes(m_blob) : 0;
}

bool BlobHandle::read(std::int64_t offset, char *buffer, int count, QString *error) {
    // SQLite refuses a range that runs past the end of the value, and a write never changes the
    // value's size.
    if (sqlite3_blob_read(m_blob, buffer, count, int(offset)) != SQLITE_OK) {
        setError(error, engineErrorText(m_db));
        return false;
    }
    return true;
}

bool BlobHandle::write(std::int64_t offset, const char *data, int count, QString *error) {
    if (sqlite3_blob_write(m_blob, data, count, int(offset)) != SQLITE_OK) {
        setError(error, engineErrorText(m_db));
        return false;
    }
    return true;
}

bool resizeBlob(Connection &connection, const BlobCell &cell, std::int64_t newSize,
                std::int64_t keep, QString *error) {
    // keep ends up between 0 and newSize: keep 500 with newSize 200 keeps 200 bytes.
    keep = std::clamp<std::int64_t>(keep, 0, newSize);
    if (keep == 0)
        return setZeroBlob(connection, cell, newSize, error);

    sqlite3 *db = connection.handle();
    {
        StatementLease create = connection.prepare(
            QStringLiteral("create temp table if not exists %1(b blob)").arg(ScratchTable), error);
        if (!create || !create->run(error))
            return false;
        StatementLease insert = connection.prepare(
            QStringLiteral("insert into temp.%1(b) values(zeroblob(?))").arg(ScratchTable), error);
        if (!insert || !insert->bind({qlonglong(keep)}, error) || !insert->run(error))
            return false;
    }
    // The scratch row's rowid is taken from the insert just run, so no other insert may come
    // between them.
    const BlobCell scratch{ScratchTable, QStringLiteral("b"), sqlite3_last_insert_rowid(db),
                           "temp"};
    // The order matters: the cell is zeroed only after its kept bytes are safe in the scratch row,
    // and it is refilled from that row afterwards. && stops at the first failure.
    const bool ok = copyBytes(db, cell, scratch, keep, error) &&
                    setZeroBlob(connection, cell, newSize, error) &&
                    copyBytes(db, scratch, cell, keep, error);
    // The scratch row is deleted whether or not the copy worked. Because no error output is
    // passed, this cleanup leaves *error holding any earlier message.
    StatementLease drop = connection.prepare(
        QStringLiteral("delete from temp.%1 where _rowid_=?").arg(ScratchTable), nullptr);
    if (drop && drop->bind({qlonglong(scratch.rowid)}))
        drop->run();
    return ok;
}

} // namespace picbook::db
