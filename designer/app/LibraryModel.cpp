/*
 * Serves the album's picture library to a view as a five-column table. load() reads every picture
 * in one query into LibraryEntry rows, and data() presents each column and role. sort() reorders
 * the rows by keys from librarySortKey(), compared with compareSortKeys(), and carries the view's
 * persistent indexes along. A check box in the title column marks pictures: checkAll() skips
 * entries whose added() holds, and checkedIds() reports the marked ones in current row order.
 */
#include "LibraryModel.h"

#include "BoardGeometry.h"

#include <albumstore/Connection.h>
#include <albumstore/SqlValue.h>

#include <QColor>
#include <algorithm>
#include <numeric>

namespace picbook::designer {

namespace {

// Day 0 of the date column's sort key: dates become whole day counts from here.
const QDate kDayZero(1899, 12, 30);

QString textOf(const QVariant &value) {
    // A byte array counts as no text, so a blob in a text column shows blank.
    return value.isNull() || value.typeId() == QMetaType::QByteArray ? QString() : value.toString();
}

int digits(const QString &text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        // Returns -1 on any non-digit. That makes the QDate or QTime built from it invalid and
        // sends the value to the general parser.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored date as the album layer writes it ("yyyy-MM-dd" or
// "yyyy-MM-dd HH:mm:ss") read directly: the general parser tries several
// formats per value, which dominates filling a list of ten thousand pictures.
QVariant storedDate(const QVariant &stored) {
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        // Length and dash positions are checked first, so digits() never reads past the text.
        if ((text.size() == 10 || text.size() == 19) && text.at(4) == u'-' && text.at(7) == u'-') {
            const QDate day(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
            QTime time(0, 0);
            // A 19-character text needs a space or 'T' at 10 and colons at 13 and 16. Any other
            // layout gets an invalid time below and falls through to the general parser.
            if (text.size() == 19 && (text.at(10) == u' ' || text.at(10) == u'T') &&
                text.at(13) == u':' && text.at(16) == u':')
                time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
            else if (text.size() == 19)
                time = QTime();
            // Kept as written, without a time zone: a local date-time asks
            // the C library for the zone on every value.
            if (day.isValid() && time.isValid())
                return QDateTime(day, time, Qt::UTC);
        }
    }
    // Anything else, such as a number or a differently written text, goes to the album layer's own
    // reader.
    return db::dateTimeFromStored(stored);
}

bool isNumber(const QVariant &v) {
    // Only these three types compare as numbers, so a number held as text compares as text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QString generalDateText(const QVariant &date) {
    if (date.isNull())
        return QString();
    // A value that is not a date-time, such as text neither reader could parse, shows as stored.
    if (date.typeId() != QMetaType::QDateTime)
        return date.toString();
    const QDateTime when = date.toDateTime();
    // Midnight drops the time, so a date stored without a time shows as a date only.
    return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("MM/dd/yyyy"))
                                      : when.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QVariant librarySortKey(const LibraryEntry &entry, int column) {
    switch (column) {
    case LibraryModel::TitleColumn:
        return entry.title;
    case LibraryModel::SequenceColumn:
        // Held as a double so that compareSortKeys() treats it as a number. No sequence gives an
        // invalid key.
        return entry.sequence ? QVariant(double(*entry.sequence)) : QVariant();
    case LibraryModel::DateColumn:
        if (entry.date.typeId() == QMetaType::QDateTime && entry.date.toDateTime().isValid())
            return QVariant(qlonglong(kDayZero.daysTo(entry.date.toDateTime().date())));
        return QVariant();
    case LibraryModel::DescriptionColumn:
        return entry.description;
    case LibraryModel::SizeColumn:
        // The size column sorts by its text, case-insensitively.
        return entry.sizeText;
    default:
        return QVariant();
    }
}

int compareSortKeys(const QVariant &a, const QVariant &b) {
    const bool hasA = a.isValid();
    const bool hasB = b.isValid();
    if (!hasA || !hasB)
        return int(hasB) - int(hasA); // empty cells after every value
    // Two numeric keys compare as doubles. A number against a text falls through to the text
    // comparison.
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // "beach" and "Beach" compare equal, so the stable sort keeps their previous order.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

LibraryModel::LibraryModel(QObject *parent) : QAbstractTableModel(parent) {}

bool LibraryModel::load(db::Connection &album, QString *error) {
    if (!album.isOpen())
        return true;
    beginResetModel();
    m_rows.clear();
    m_sortColumn = TitleColumn;
    // The query returns rows ordered by title, so the remembered sort is reset to match.
    m_sortOrder = Qt::AscendingOrder;
    // One pass over the play order grouped by picture, joined to the library:
    // a lookup per picture would make a large library quadratic.
    auto rows = album.prepare(
        QStringLiteral(
            "select a.pic_ID, a.pic_Title, a.pic_Date, a.pic_Description, a.pic_Size, "
            "a.pic_FileName, a.pic_FileSize, b.pic_Sequance from pic_Library a "
            "left join (select pic_ID, min(pic_Sequance) as pic_Sequance from pic_Sequance "
            "group by pic_ID) b on b.pic_ID = a.pic_ID order by a.pic_Title"),
        error);
    // A failed prepare skips the loop with the rows already cleared. The view still gets its end
    // of reset and shows an empty table.
    bool ok = bool(rows);
    while (ok) {
        const auto step = rows->step(error);
        if (step == db::Statement::StepResult::Error) {
            // A read error part-way drops what was read, leaving the table empty rather than
            // partial.
            m_rows.clear();
            ok = false;
            break;
        }
        if (step != db::Statement::StepResult::Row)
            break;
        LibraryEntry e;
        e.picId = rows->value(0).toLongLong();
        e.title = textOf(rows->value(1));
        e.date = storedDate(rows->value(2));
        e.description = textOf(rows->value(3));
        e.sizeText = textOf(rows->value(4));
        e.fileName = textOf(rows->value(5));
        e.fileSize = rows->value(6).toLongLong();
        // Null when the picture is not in the play order. A picture placed several times carries
        // its smallest position.
        if (const QVariant seq = rows->value(7); !seq.isNull())
            e.sequence = qint32(seq.toLongLong());
        m_rows.push_back(std::move(e));
    }
    endResetModel();
    return ok;
}

void LibraryModel::clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

const LibraryEntry *LibraryModel::entry(int row) const {
    // An out-of-range row gives nullptr, which data() turns into an empty value.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

int LibraryModel::rowOf(qint64 picId) const {
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (m_rows[size_t(r)].picId == picId)
            return r;
    return -1;
}

void LibraryModel::headerClicked(int column) {
    if (column < 0 || column >= ColumnCount)
        return;
    // Only a second click on the column already sorted ascending reverses it. Any other click
    // sorts ascending.
    const bool reverse = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder;
    sort(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void LibraryModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    // Announced before any row moves, as Qt's model rules require, so views stop reading rows that
    // are about to change.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<QVariant> keys;
    keys.reserve(m_rows.size());
    // Keys are built once per row rather than in each of the sort's comparisons.
    for (const LibraryEntry &e : m_rows)
        keys.push_back(librarySortKey(e, column));
    std::vector<int> moved(m_rows.size());
    std::iota(moved.begin(), moved.end(), 0);
    // Sorts row numbers rather than entries, and stably, so equal keys keep their order.
    // Descending flips the test, so empty cells come first there.
    std::stable_sort(moved.begin(), moved.end(), [&](int a, int b) {
        const int c = compareSortKeys(keys[size_t(a)], keys[size_t(b)]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<LibraryEntry> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (int to = 0; to < int(moved.size()); ++to) {
        // moved[to] is the old row that lands at to, and newRowOf is its inverse. Example: titles
        // C, A, B sorted ascending give moved 1, 2, 0 and newRowOf 2, 0, 1.
        newRowOf[size_t(moved[size_t(to)])] = to;
        sorted.push_back(std::move(m_rows[size_t(moved[size_t(to)])]));
    }
    m_rows = std::move(sorted);
    // The view's current and selected rows follow their pictures.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << (i.isValid() && i.row() < int(newRowOf.size())
                      ? index(newRowOf[size_t(i.row())], i.column())
                      : QModelIndex());
    // Done before layoutChanged, so the view's current and selected rows are already remapped when
    // it refreshes.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void LibraryModel::checkAll() {
    for (LibraryEntry &e : m_rows)
        if (!e.added())
            e.checked = true;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::CheckStateRole});
}

void LibraryModel::deselectAll() {
    // Clears every check, added pictures included.
    for (LibraryEntry &e : m_rows)
        e.checked = false;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::CheckStateRole});
}

QList<qint64> LibraryModel::checkedIds() const {
    QList<qint64> ids;
    for (const LibraryEntry &e : m_rows)
        if (e.checked)
            ids << e.picId;
    return ids;
}

void LibraryModel::updateInformation(qint64 picId, const QString &title, const QString &description,
                                     const QDateTime &date) {
    const int r = rowOf(picId);
    // A picture that is not listed is ignored. A listed row is updated where it stands and not
    // re-sorted.
    if (r < 0)
        return;
    LibraryEntry &e = m_rows[size_t(r)];
    e.title = title;
    e.description = description;
    // An invalid date is stored as null, so the cell shows blank and sorts with the empty cells.
    e.date = date.isValid() ? QVariant(date) : QVariant();
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

QString LibraryModel::summaryText() const {
    qint64 bytes = 0;
    // Sums the stored file sizes of every picture, not only the checked ones.
    for (const LibraryEntry &e : m_rows)
        bytes += e.fileSize;
    return QStringLiteral("Library: %1 Pictures %2 Bytes.")
        .arg(m_rows.size())
        .arg(withThousands(bytes));
}

QString LibraryModel::rowStatusText(int row) const {
    const LibraryEntry *e = entry(row);
    if (!e)
        return QString();
    return e->title + QLatin1Char(' ') + e->sizeText + QStringLiteral(", Total Picture: ") +
           QString::number(m_rows.size());
}

QString LibraryModel::columnKey(int column) {
    static const QString keys[ColumnCount] = {QStringLiteral("Title"), QStringLiteral("Sequance"),
                                              QStringLiteral("Date"), QStringLiteral("Description"),
                                              QStringLiteral("Size")};
    // Keys follow the column order but differ from the header texts: "Title" against "Photo
    // Title".
    return column >= 0 && column < ColumnCount ? keys[column] : QString();
}

int LibraryModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LibraryModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryModel::data(const QModelIndex &index, int role) const {
    const LibraryEntry *e = index.isValid() ? entry(index.row()) : nullptr;
    if (!e)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case TitleColumn:
            return e->title;
        case SequenceColumn:
            return e->sequence ? QString::number(*e->sequence) : QString();
        case DateColumn:
            return generalDateText(e->date);
        case DescriptionColumn:
            return e->description;
        case SizeColumn:
            return e->sizeText;
        default:
            return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == TitleColumn)
            return e->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // Pictures already in the album show in green, with a tooltip saying so.
        if (e->added())
            return QColor(0, 255, 0);
        return {};
    case Qt::ToolTipRole:
        if (e->added())
            return QStringLiteral("The picture has been added in your album.");
        return {};
    case SortRole:
        // Returns the same key sort() uses for this column.
        return librarySortKey(*e, index.column());
    case IdRole:
        return e->picId;
    case AddedRole:
        return e->added();
    default:
        return {};
    }
}

bool LibraryModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != TitleColumn ||
        index.row() >= int(m_rows.size()))
        return false;
    // Only Qt::Checked counts, so Qt::PartiallyChecked reads as unchecked.
    m_rows[size_t(index.row())].checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QString headers[ColumnCount] = {
        QStringLiteral("Photo Title"), QStringLiteral("Sequance"), QStringLiteral("Date"),
        QStringLiteral("Description"), QStringLiteral("Size")};
    return section >= 0 && section < ColumnCount ? headers[section] : QString();
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // No cell is editable. Only the title column carries a check box.
    if (index.column() == TitleColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace picbook::designer
