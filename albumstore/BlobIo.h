#pragma once

#include <albumstore/albumstore_export.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_blob;

namespace picbook::db {

class Connection;

// Where a long binary value lives: one column of one table row.
struct ALBUMSTORE_EXPORT BlobCell {
    QString table;
    QString column;
    std::int64_t rowid = -1;
    const char *schema = "main"; // "temp" for the scratch table
};

// An SQLite incremental blob handle on one cell. Reads and writes move bytes
// in place without loading the value, so memory stays flat whatever its size.
class ALBUMSTORE_EXPORT BlobHandle {
public:
    BlobHandle() = default;
    ~BlobHandle() { close(); }
    BlobHandle(const BlobHandle &) = delete;
    BlobHandle &operator=(const BlobHandle &) = delete;

    bool open(sqlite3 *db, const BlobCell &cell, bool writable, QString *error);
    void close();
    [[nodiscard]] bool isOpen() const { return m_blob != nullptr; }
    [[nodiscard]] bool isWritable() const { return m_writable; }
    [[nodiscard]] std::int64_t size() const;
    bool read(std::int64_t offset, char *buffer, int count, QString *error);
    bool write(std::int64_t offset, const char *data, int count, QString *error);

private:
    sqlite3 *m_db = nullptr;
    sqlite3_blob *m_blob = nullptr;
    bool m_writable = false;
};

// Makes cell hold newSize bytes whose first keep bytes are its present first
// keep bytes and the rest zeros. SQLite cannot resize a value in place, so the
// kept bytes travel through a scratch row of a temporary table in bounded
// chunks; memory never follows the value's size.
ALBUMSTORE_EXPORT bool resizeBlob(Connection &connection, const BlobCell &cell,
                                  std::int64_t newSize, std::int64_t keep, QString *error);

} // namespace picbook::db
