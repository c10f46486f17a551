#pragma once

#include "BlobIo.h"
#include <albumstore/albumstore_export.h>

#include <QString>
#include <QVariant>
#include <snapkit/BlobField.h>

namespace picbook::db {

class Recordset;
struct ColumnInfo;
struct Cell;

// One column of a recordset's current row. Long binary (BLOB-affinity)
// columns of table rows are moved in chunks straight between the caller and
// the file: AppendChunk writes in place into space reserved once (see
// ExpectAppend), GetChunk reads in place, so memory does not grow with the
// size of the value. A row being added is inserted at its first AppendChunk
// (inside a savepoint, undone if the addition is dropped) with the values set
// so far. Set a row's other columns before its blob: changing them afterwards
// makes Update rewrite the record, and SQLite builds a record whole in memory.
// Valid while its recordset stays open.
class ALBUMSTORE_EXPORT Field final : public snapkit::BlobField {
public:
    [[nodiscard]] QString Name() const;
    [[nodiscard]] int Index() const { return m_index; }
    [[nodiscard]] QString DeclaredType() const;

    // LongDataAttribute (128) for long binary columns, else 0.
    [[nodiscard]] int Attributes() const override;
    [[nodiscard]] bool IsNull() const override;
    // Bytes of the value (a text counts its UTF-8 bytes); 0 for null.
    [[nodiscard]] std::int64_t ActualSize() const override;
    // The whole value: qlonglong, double, QString, QByteArray, QDateTime for
    // date/time columns holding a date, or a null QVariant.
    [[nodiscard]] QVariant Value() const;
    // Changes the value of the current row; written by Recordset::Update.
    bool SetValue(const QVariant &value, QString *error = nullptr);

    bool AppendChunk(const QByteArray &chunk, QString *error) override;
    QByteArray GetChunk(std::int64_t n, QString *error) override;
    void ExpectAppend(std::int64_t bytes) override;

private:
    friend class Recordset;
    Field(Recordset *recordset, int index) : m_recordset(recordset), m_index(index) {}

    [[nodiscard]] const ColumnInfo &column() const;
    [[nodiscard]] const Cell *cell() const;
    [[nodiscard]] BlobCell blobCell() const;
    // A new current row (or a dropped change): chunk positions start over.
    void resetRowState();
    void closeBlob() { m_blob.close(); }
    bool ensureHandle(bool writable, QString *error);
    // Trims the reserved space to the bytes appended (inside Update).
    bool finishAppends(QString *error);
    // Update succeeded: the appended value is final.
    void appendsKept() { m_reserved = -1; }
    bool fail(QString *error, const QString &text) const;

    Recordset *m_recordset;
    int m_index;
    std::int64_t m_readOffset = 0;
    std::int64_t m_expected = 0;
    std::int64_t m_reserved = -1; // stored size while appending; -1: no append yet
    BlobHandle m_blob;
};

} // namespace picbook::db
