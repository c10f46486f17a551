#pragma once

#include "Connection.h"
#include "RowSource.h"
#include <albumstore/albumstore_export.h>

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace picbook::db {

class Field;
class Savepoint;

enum class CursorType { ForwardOnly, Static, Dynamic };
enum class LockType { ReadOnly, Optimistic, Pessimistic };

// The rows of a statement, walked with a current-row position, as the album
// code has always read and written its tables.
//
// The rows are read when the set opens (or requeries); long binary values of
// table rows stay in the file and are streamed through their Field. A plain
// select over one table opened with a lock other than ReadOnly is updatable:
// AddNew / field changes / Update write through to that table at once.
// Moving off a changed or added row updates it first; Close and Requery drop
// an unfinished change (undoing blob bytes already written for it). There is
// one writer (this program) on a working copy, so the cursor kinds differ only
// in name and Pessimistic locking behaves like Optimistic.
// User-interface thread only.
class ALBUMSTORE_EXPORT Recordset final : private ConnectionClient {
public:
    Recordset();
    ~Recordset() override;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Runs sql (with positional parameters) on connection and positions on
    // the first row. Raises the connection's executeComplete.
    bool Open(const QString &sql, Connection &connection,
              CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly,
              const QVariantList &params = {}, QString *error = nullptr);
    // Drops an unfinished change and the rows. Fields handed out before are
    // invalid afterwards.
    void Close();
    [[nodiscard]] ObjectState State() const {
        return m_connection ? ObjectState::Open : ObjectState::Closed;
    }

    // Past the last row (also true for a closed or empty set).
    [[nodiscard]] bool Eof() const;
    // The number of rows (for every cursor kind, since the rows are read at open).
    [[nodiscard]] qint64 RecordCount() const { return qint64(m_rows.size()); }
    bool MoveFirst(QString *error = nullptr);
    bool MoveNext(QString *error = nullptr);

    [[nodiscard]] int FieldCount() const { return int(m_fields.size()); }
    // The field of the current row named name (ignoring case); null when the
    // set has no such column.
    [[nodiscard]] Field *Fields(const QString &name) const;
    [[nodiscard]] Field *Fields(int index) const;
    // Shorthands for Fields(name)->Value() / ->SetValue(); a missing column
    // reads as null and fails to write.
    [[nodiscard]] QVariant Value(const QString &name) const;
    bool SetValue(const QString &name, const QVariant &value, QString *error = nullptr);

    // Starts a new row at the end of the set (its fields null until set).
    bool AddNew(QString *error = nullptr);
    // Writes the current row's changes (inserts an added row) and rereads it,
    // so engine-numbered columns such as pic_ID show their values.
    bool Update(QString *error = nullptr);
    // Writes every changed row in one transaction.
    bool UpdateBatch(QString *error = nullptr);
    // Drops the current row's unfinished change.
    void CancelUpdate();
    // Drops an unfinished change and reads the rows again.
    bool Requery(QString *error = nullptr);

    [[nodiscard]] bool IsUpdatable() const;
    [[nodiscard]] bool IsEditing() const { return m_editing; }
    [[nodiscard]] QString lastError() const { return m_lastError; }

private:
    friend class Field;

    bool fail(QString *error, const QString &text) const;
    bool load(QString *error);
    void clear();
    void rowChanged();
    Row *currentRow();
    [[nodiscard]] const Row *currentRow() const;
    bool checkWritable(QString *error) const;
    bool beginEdit(QString *error);
    // Stores an added row at once and opens the savepoint that undoes blob
    // bytes written for the current row if the change is dropped.
    bool storeRowForBlob(QString *error);
    bool writeColumn(int column, QString *error);
    bool writeRow(QString *error);

    void releaseBlobHandles() override;
    void connectionClosing() override;

    Connection *m_connection = nullptr;
    QString m_sql;
    QVariantList m_params;
    CursorType m_cursor = CursorType::ForwardOnly;
    LockType m_lock = LockType::ReadOnly;
    RowSourcePlan m_plan;
    std::vector<Row> m_rows;
    std::size_t m_position = 0;
    std::size_t m_positionBeforeAdd = 0;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> index
    bool m_editing = false;
    std::unique_ptr<Savepoint> m_rowSavepoint;
    mutable QString m_lastError;
};

} // namespace picbook::db
