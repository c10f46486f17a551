/*
 * Implements the column view of a recordset's current row over Cell values that the recordset
 * owns. Small values are read and replaced in memory, while long binary values are streamed
 * through a blob handle. GetChunk reads at a running offset. AppendChunk first stores the row and
 * moves any pending value into the table, then grows a reservation and writes each chunk at the
 * current end. finishAppends trims the reservation to the bytes written when Update runs, and
 * resetRowState drops the handle and offsets.
 */
#include "Field.h"

#include "Recordset.h"
#include "SqlValue.h"

#include <algorithm>

namespace picbook::db {

namespace {

// Growth step for appends that came without ExpectAppend: doubling keeps the
// number of reservations (each a copy of what is there) logarithmic.
constexpr std::int64_t MinimumGrowth = 64 * 1024;

// Null gives empty bytes, binary values give their own bytes and anything else gives its text as
// UTF-8; ActualSize counts these bytes.
QByteArray bytesOf(const QVariant &value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toUtf8();
}

} // namespace

bool Field::fail(QString *error, const QString &text) const {
    return m_recordset->fail(error, text);
}

const ColumnInfo &Field::column() const {
    return m_recordset->m_plan.columns[std::size_t(m_index)];
}

const Cell *Field::cell() const {
    const Row *row = m_recordset->currentRow();
    return row ? &row->cells[std::size_t(m_index)] : nullptr;
}

BlobCell Field::blobCell() const {
    return {m_recordset->m_plan.table, column().column, m_recordset->currentRow()->rowid};
}

QString Field::Name() const {
    return column().name;
}

QString Field::DeclaredType() const {
    return column().declaredType;
}

int Field::Attributes() const {
    return column().blob ? LongDataAttribute : 0;
}

bool Field::IsNull() const {
    const Cell *c = cell();
    return !c || c->isNull();
}

std::int64_t Field::ActualSize() const {
    const Cell *c = cell();
    if (!c)
        return 0;
    // A value already in the table is measured by its tracked size, without loading it.
    return c->inTable ? c->size : bytesOf(c->value).size();
}

QVariant Field::Value() const {
    const Cell *c = cell();
    if (!c || c->isNull())
        return QVariant();
    QVariant value = c->value;
    if (c->inTable) {
        QString why;
        if (!loadCellValue(*m_recordset->m_connection, m_recordset->m_plan,
                           m_recordset->currentRow()->rowid, m_index, &value, &why)) {
            fail(nullptr, why);
            return QVariant();
        }
        // While appending, the stored value still holds the unused reservation.
        if (value.typeId() == QMetaType::QByteArray && value.toByteArray().size() > c->size)
            value = value.toByteArray().left(qsizetype(c->size));
    }
    // Date/time columns hold a stored form that dateTimeFromStored turns back into a QDateTime.
    return column().dateTime ? dateTimeFromStored(value) : value;
}

bool Field::SetValue(const QVariant &value, QString *error) {
    if (!m_recordset->beginEdit(error))
        return false;
    // A new value ends any chunked read or append in progress on this field.
    resetRowState();
    Cell &c = m_recordset->currentRow()->cells[std::size_t(m_index)];
    c.value = value;
    c.inTable = false;
    c.size = 0;
    c.changed = true;
    return true;
}

void Field::resetRowState() {
    closeBlob();
    m_readOffset = 0;
    m_expected = 0;
    m_reserved = -1;
}

void Field::ExpectAppend(std::int64_t bytes) {
    m_expected = std::max<std::int64_t>(0, bytes);
}

bool Field::ensureHandle(bool writable, QString *error) {
    if (m_blob.isOpen() && (!writable || m_blob.isWritable()))
        return true;
    return m_blob.open(m_recordset->m_connection->handle(), blobCell(), writable, error);
}

bool Field::AppendChunk(const QByteArray &chunk, QString *error) {
    if (!(Attributes() & LongDataAttribute))
        return fail(error, QStringLiteral("Operation is not allowed in this context."));
    // An empty chunk writes nothing but still starts the edit, as a non-empty chunk would.
    if (chunk.isEmpty())
        return m_recordset->beginEdit(error);
    QString why;
    if (!m_recordset->storeRowForBlob(&why))
        return fail(error, why);
    Cell &c = m_recordset->currentRow()->cells[std::size_t(m_index)];
    if (!c.inTable) {
        // The value must stand in the table before bytes are added to it.
        if (c.changed && !m_recordset->writeColumn(m_index, &why))
            return fail(error, why);
        c.changed = false;
        c.size = bytesOf(c.value).size();
        c.value = QVariant();
        c.inTable = true;
        m_reserved = -1;
    }
    const std::int64_t length = c.size;
    // The first append after the value moves into the table starts with a reservation equal to the
    // stored length.
    if (m_reserved < 0)
        m_reserved = length;
    const std::int64_t needed = length + chunk.size();
    if (needed > m_reserved) {
        // Example without ExpectAppend: 10 bytes stored with a 65536-byte reservation and a
        // 70000-byte chunk need 70010, so the target is the largest of 70010, 131072 and 65536,
        // which is 131072. With an expectation, the target is the length plus the expected bytes,
        // so later chunks fit without another resize.
        std::int64_t target = needed;
        if (m_expected > 0)
            target = std::max(target, length + m_expected);
        else
            target = std::max({target, 2 * m_reserved, MinimumGrowth});
        // The handle is closed before the resize; ensureHandle reopens it for the write.
        closeBlob();
        if (!resizeBlob(*m_recordset->m_connection, blobCell(), target, length, &why))
            return fail(error, why);
        m_reserved = target;
    }
    // A handle expires when something else touched the row; reopen once.
    bool written = ensureHandle(true, &why) &&
                   m_blob.write(length, chunk.constData(), int(chunk.size()), &why);
    if (!written) {
        closeBlob();
        written = ensureHandle(true, &why) &&
                  m_blob.write(length, chunk.constData(), int(chunk.size()), &why);
    }
    if (!written)
        return fail(error, why);
    c.size = needed;
    // The expectation shrinks by each chunk; once it reaches 0, further growth doubles instead.
    m_expected = std::max<std::int64_t>(0, m_expected - chunk.size());
    return true;
}

QByteArray Field::GetChunk(std::int64_t n, QString *error) {
    const Cell *c = cell();
    if (!c || n <= 0 || c->isNull())
        return {};
    if (!c->inTable) {
        const QByteArray bytes = bytesOf(c->value);
        const QByteArray chunk = bytes.mid(qsizetype(m_readOffset), qsizetype(n));
        m_readOffset += chunk.size();
        return chunk;
    }
    // Reads stop at the tracked size rather than the reservation, so reserved bytes past the
    // appended data are never returned.
    const std::int64_t count = std::min(n, c->size - m_readOffset);
    if (count <= 0)
        return {};
    QByteArray chunk(qsizetype(count), Qt::Uninitialized);
    QString why;
    bool ok =
        ensureHandle(false, &why) && m_blob.read(m_readOffset, chunk.data(), int(count), &why);
    if (!ok) {
        closeBlob();
        ok = ensureHandle(false, &why) && m_blob.read(m_readOffset, chunk.data(), int(count), &why);
    }
    if (!ok) {
        fail(error, why);
        return {};
    }
    m_readOffset += count;
    return chunk;
}

bool Field::finishAppends(QString *error) {
    const Cell *c = cell();
    // There is nothing to trim when no append happened or the reservation already equals the size;
    // otherwise the blob is cut to exactly the bytes appended.
    if (m_reserved < 0 || !c || m_reserved <= c->size)
        return true;
    closeBlob();
    return resizeBlob(*m_recordset->m_connection, blobCell(), c->size, c->size, error);
}

} // namespace picbook::db
