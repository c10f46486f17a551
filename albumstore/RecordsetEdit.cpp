// The writing half of Recordset: adding and changing rows of a keyed set.
#include "Field.h"
#include "Recordset.h"
#include "Savepoint.h"
#include "SqlText.h"

#include <algorithm>
#include <sqlite3.h>

namespace picbook::db {

namespace {

// Returned by checkWritable when the set is open but not updatable.
const QString NotUpdatable = QStringLiteral(
    "Current Recordset does not support updating. This may be a limitation of the provider, or "
    "of the selected locktype.");

} // namespace

// The closed check comes first, so a closed set reports "closed" rather than "not updatable".
bool Recordset::checkWritable(QString *error) const {
    if (!m_connection)
        return fail(error, QStringLiteral("Operation is not allowed when the object is closed."));
    if (!IsUpdatable())
        return fail(error, NotUpdatable);
    return true;
}

// Editing starts only when there is a current row.
bool Recordset::beginEdit(QString *error) {
    if (!checkWritable(error))
        return false;
    if (!currentRow())
        return fail(error, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                          "been deleted. Requested operation requires a current "
                                          "record."));
    m_editing = true;
    return true;
}

// Any pending edit is written first, so at most one row is unfinished. The new row has one null
// cell per column and rowid -1. The old position is kept for CancelUpdate: in a 5-row set at
// position 2, the new row sits at 5 and m_positionBeforeAdd is 2.
bool Recordset::AddNew(QString *error) {
    if (!checkWritable(error))
        return false;
    if (m_editing && !Update(error))
        return false;
    Row row;
    row.added = true;
    row.cells.resize(m_plan.columns.size());
    m_rows.push_back(std::move(row));
    m_positionBeforeAdd = m_position;
    m_position = m_rows.size() - 1;
    m_editing = true;
    rowChanged();
    return true;
}

// Inserts the current added row with the values set so far; no-op for a row
// that is stored already.
static bool insertRow(Connection &connection, const RowSourcePlan &plan, Row *row, QString *error) {
    // Only changed cells are listed, so unset columns take the table's defaults. With pic_Name
    // alone set this becomes insert into "t" ("pic_Name") values (?); with nothing set it is
    // "default values".
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
        if (!row->cells[c].changed)
            continue;
        names << quoteIdentifier(plan.columns[c].column);
        marks << QStringLiteral("?");
        values << row->cells[c].value;
    }
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(quoteIdentifier(plan.table))
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(quoteIdentifier(plan.table), names.join(u','), marks.join(u','));
    StatementLease insert = connection.prepare(sql, error);
    if (!insert || !insert->bind(values, error) || !insert->run(error))
        return false;
    // The new rowid is the key for later updates, reloadRow and blob writes.
    row->rowid = sqlite3_last_insert_rowid(connection.handle());
    return true;
}

// Runs before blob bytes are written. It opens the row savepoint once per edit (later calls reuse
// it) and stores an added row so the blob has a stored rowid to write into.
bool Recordset::storeRowForBlob(QString *error) {
    if (!beginEdit(error))
        return false;
    QString why;
    if (!m_rowSavepoint) {
        m_rowSavepoint = std::make_unique<Savepoint>(*m_connection, &why);
        if (!m_rowSavepoint->isActive()) {
            // The failed savepoint is dropped, so the next call tries to open one again.
            m_rowSavepoint.reset();
            return fail(error, why);
        }
    }
    Row *row = currentRow();
    // A rowid below zero means the row is not stored yet; a second call skips the insert.
    if (row->rowid < 0) {
        if (!insertRow(*m_connection, m_plan, row, &why))
            return fail(error, why);
        // The values set so far are stored now. Leaving them marked would make
        // Update rewrite the record, and SQLite rebuilds a record with every
        // byte of its blob in memory.
        for (Cell &cell : row->cells)
            cell.changed = false;
    }
    return true;
}

// Writes one cell by rowid and leaves other changed cells for the row write. It expects a current,
// stored row.
bool Recordset::writeColumn(int column, QString *error) {
    const Row *row = currentRow();
    StatementLease update =
        m_connection->prepare(QStringLiteral("update %1 set %2=? where _rowid_=?")
                                  .arg(quoteIdentifier(m_plan.table),
                                       quoteIdentifier(m_plan.columns[std::size_t(column)].column)),
                              error);
    return update &&
           update->bind({row->cells[std::size_t(column)].value, qlonglong(row->rowid)}, error) &&
           update->run(error);
}

// The insert or update, the field appends and the release of the row savepoint all run inside one
// savepoint of their own, so they are kept or undone together.
bool Recordset::writeRow(QString *error) {
    Row *row = currentRow();
    QString why;
    m_connection->releaseBlobHandles();
    Savepoint write(*m_connection, &why);
    if (!write.isActive())
        return fail(error, why);
    // True for an added row that storeRowForBlob has not already inserted.
    const bool insertedHere = row->rowid < 0;
    bool ok = true;
    if (insertedHere) {
        ok = insertRow(*m_connection, m_plan, row, &why);
    } else {
        QStringList sets;
        QVariantList values;
        // Only changed cells go into SET. If none changed, no update runs, but appends and
        // releases still happen.
        for (std::size_t c = 0; c < m_plan.columns.size(); ++c) {
            if (!row->cells[c].changed)
                continue;
            sets << quoteIdentifier(m_plan.columns[c].column) + QStringLiteral("=?");
            values << row->cells[c].value;
        }
        if (!sets.isEmpty()) {
            values << qlonglong(row->rowid);
            StatementLease update =
                m_connection->prepare(QStringLiteral("update %1 set %2 where _rowid_=?")
                                          .arg(quoteIdentifier(m_plan.table), sets.join(u',')),
                                      &why);
            ok = update && update->bind(values, &why) && update->run(&why);
        }
    }
    // Once ok is false, the remaining finishAppends calls are skipped.
    for (const auto &field : m_fields)
        ok = ok && field->finishAppends(&why);
    ok = ok && write.release(&why);
    // The outer row savepoint is released only after the inner one, which keeps blob bytes written
    // earlier in the edit.
    if (ok && m_rowSavepoint)
        ok = m_rowSavepoint->release(&why);
    if (!ok) {
        // The still-active savepoint rolls the insert back when destroyed, so rowid returns to -1
        // and a retry inserts again. The edit stays open.
        if (insertedHere && write.isActive())
            row->rowid = -1;
        return fail(error, why);
    }
    m_rowSavepoint.reset();
    for (const auto &field : m_fields)
        field->appendsKept();
    row->added = false;
    for (Cell &cell : row->cells)
        cell.changed = false;
    m_editing = false;
    // Rereads the row so that engine-filled columns show. A row gone after the write (false with
    // an empty message) still counts as success.
    if (!reloadRow(*m_connection, m_plan, row, &why) && !why.isEmpty())
        return fail(error, why);
    rowChanged();
    return true;
}

bool Recordset::Update(QString *error) {
    if (!m_connection)
        return fail(error, QStringLiteral("Operation is not allowed when the object is closed."));
    // With nothing pending this succeeds at once, so every move can call it.
    if (!m_editing)
        return true;
    return writeRow(error);
}

bool Recordset::UpdateBatch(QString *error) {
    // Moving off a changed row writes it, so the current row is the only one
    // that can still hold changes.
    return Update(error);
}

void Recordset::CancelUpdate() {
    if (!m_editing)
        return;
    m_editing = false;
    for (const auto &field : m_fields)
        field->resetRowState();
    // Rolling back the row savepoint undoes blob bytes and any insert made by storeRowForBlob.
    if (m_rowSavepoint) {
        m_rowSavepoint->rollback();
        m_rowSavepoint.reset();
    }
    Row *row = currentRow();
    if (!row)
        return;
    // An added row is removed and the position goes back to where it was before AddNew, clamped to
    // the row count. A changed stored row is reread, discarding the edits; reread errors are
    // ignored.
    if (row->added) {
        m_rows.erase(m_rows.begin() + std::ptrdiff_t(m_position));
        m_position = std::min(m_positionBeforeAdd, m_rows.size());
    } else {
        QString ignored;
        reloadRow(*m_connection, m_plan, row, &ignored);
    }
    rowChanged();
}

} // namespace picbook::db
