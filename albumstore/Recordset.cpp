/*
 * Reads all rows of a statement into memory when it opens and walks them with an index,
 * m_position, which equals the row count when past the end. Open works out a row-source plan,
 * loads the rows and builds one Field per column plus a lower-case name index; clear and Close
 * undo all of that and detach from the connection. A move first writes any pending edit through
 * Update, and every change of current row calls rowChanged so that the fields drop their per-row
 * state. The connection calls back into releaseBlobHandles and connectionClosing.
 */
#include "Recordset.h"

#include "Field.h"
#include "Savepoint.h"

namespace picbook::db {

namespace {

// Returned by MoveNext when Eof already holds.
const QString NoCurrentRecord = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
    "requires a current record.");

} // namespace

Recordset::Recordset() = default;

// Close does nothing for a set that was never opened, so destroying one only frees members.
Recordset::~Recordset() {
    Close();
}

// The text is kept as lastError even when error is null, and the result is always false so that
// callers can write return fail(...).
bool Recordset::fail(QString *error, const QString &text) const {
    m_lastError = text;
    if (error)
        *error = text;
    return false;
}

bool Recordset::Open(const QString &sql, Connection &connection, CursorType cursor, LockType lock,
                     const QVariantList &params, QString *error) {
    if (State() == ObjectState::Open)
        return fail(error, QStringLiteral("Operation is not allowed when the object is open."));
    if (!connection.isOpen())
        return fail(error, QStringLiteral("Operation is not allowed when the object is closed."));
    // The connection is attached before planning, so on failure clear() must detach it again.
    m_connection = &connection;
    connection.attach(this);
    m_sql = sql;
    m_params = params;
    m_cursor = cursor;
    m_lock = lock;

    connection.releaseBlobHandles();
    QString why;
    // A keyed plan is asked for whenever the lock is not ReadOnly; load runs only if planning
    // succeeded.
    const bool ok =
        planRowSource(connection, sql, lock != LockType::ReadOnly, &m_plan, &why) && load(&why);
    if (ok) {
        // Fields are built only on success, one per plan column at the same index. With duplicate
        // names the first column wins: in "select a, A from t", Fields("a") is column 0.
        for (std::size_t i = 0; i < m_plan.columns.size(); ++i) {
            m_fields.push_back(std::unique_ptr<Field>(new Field(this, int(i))));
            const QString key = m_plan.columns[i].name.toLower();
            if (!m_fieldIndex.contains(key))
                m_fieldIndex.insert(key, int(i));
        }
    }
    // Emitted on success and on failure alike, before a failed set is cleared.
    emit connection.executeComplete();
    if (!ok) {
        clear();
        return fail(error, why);
    }
    return true;
}

// rowChanged runs even when loadRows fails, so the fields drop the old row's state. m_rows then
// holds the rows read before the error.
bool Recordset::load(QString *error) {
    m_position = 0;
    const bool ok = loadRows(*m_connection, m_plan, m_sql, m_params, &m_rows, error);
    rowChanged();
    return ok;
}

// A null m_connection makes State() Closed and Eof() true; m_lastError is kept.
void Recordset::clear() {
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows.clear();
    m_position = 0;
    m_plan = RowSourcePlan();
    m_editing = false;
    m_rowSavepoint.reset();
    if (m_connection)
        m_connection->detach(this);
    m_connection = nullptr;
}

void Recordset::Close() {
    if (!m_connection)
        return;
    // The unfinished change is dropped while the connection is still attached.
    CancelUpdate();
    clear();
}

// Reuses the plan and fields from Open and rereads only the rows, with the same sql and params; on
// failure the set stays open.
bool Recordset::Requery(QString *error) {
    if (!m_connection)
        return fail(error, QStringLiteral("Operation is not allowed when the object is closed."));
    CancelUpdate();
    m_connection->releaseBlobHandles();
    QString why;
    const bool ok = load(&why);
    emit m_connection->executeComplete();
    return ok || fail(error, why);
}

bool Recordset::Eof() const {
    // With 3 rows, position 3 is past the end and Eof is true.
    return !m_connection || m_position >= m_rows.size();
}

bool Recordset::MoveFirst(QString *error) {
    if (!m_connection)
        return fail(error, QStringLiteral("Operation is not allowed when the object is closed."));
    // If writing the pending edit fails, the position is left unchanged.
    if (m_editing && !Update(error))
        return false;
    m_position = 0;
    rowChanged();
    return true;
}

bool Recordset::MoveNext(QString *error) {
    if (Eof())
        return fail(error, NoCurrentRecord);
    if (m_editing && !Update(error))
        return false;
    // From the last row this reaches Eof; a further MoveNext then fails with NoCurrentRecord.
    ++m_position;
    rowChanged();
    return true;
}

void Recordset::rowChanged() {
    for (const auto &field : m_fields)
        field->resetRowState();
}

Row *Recordset::currentRow() {
    return Eof() ? nullptr : &m_rows[m_position];
}

const Row *Recordset::currentRow() const {
    return Eof() ? nullptr : &m_rows[m_position];
}

Field *Recordset::Fields(const QString &name) const {
    // The name is lower-cased as the index was, so "Pic_ID" and "pic_id" find the same field.
    const auto found = m_fieldIndex.constFind(name.toLower());
    return found == m_fieldIndex.cend() ? nullptr : m_fields[std::size_t(*found)].get();
}

Field *Recordset::Fields(int index) const {
    return index >= 0 && index < FieldCount() ? m_fields[std::size_t(index)].get() : nullptr;
}

QVariant Recordset::Value(const QString &name) const {
    const Field *field = Fields(name);
    return field ? field->Value() : QVariant();
}

bool Recordset::SetValue(const QString &name, const QVariant &value, QString *error) {
    Field *field = Fields(name);
    if (!field)
        return fail(error, QStringLiteral("Item cannot be found in the collection corresponding "
                                          "to the requested name or ordinal: %1")
                               .arg(name));
    return field->SetValue(value, error);
}

bool Recordset::IsUpdatable() const {
    // Needs an open set, a keyed plan (one table, plain select, rewrite prepared) and a lock other
    // than ReadOnly.
    return m_connection && m_plan.isKeyed() && m_lock != LockType::ReadOnly;
}

void Recordset::releaseBlobHandles() {
    for (const auto &field : m_fields)
        field->closeBlob();
}

// Closing the connection closes the set, so fields handed out become invalid.
void Recordset::connectionClosing() {
    Close();
}

} // namespace picbook::db
