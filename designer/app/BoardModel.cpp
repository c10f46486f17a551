/*
 * Holds the board's items in play order and its background colour. load() reads the items through
 * readItems(), maybe on another thread via longWork, and swaps them in only on success. Selection
 * is one flag per item: click() and selectNone() change it, and the query methods read it back in
 * position order.
 */
#include "BoardModel.h"

#include "BoardGeometry.h"

#include <albumstore/Connection.h>
#include <slide/AlbumValues.h>

namespace picbook::designer {

namespace {

QString textOf(const QVariant &value) {
    return value.isNull() || value.typeId() == QMetaType::QByteArray ? QString() : value.toString();
}

} // namespace

QString BoardModel::Item::caption(int position) const {
    return QString::number(position) + QStringLiteral(". ") + title;
}

bool BoardModel::load(db::Connection &album, QString *error, const LongWork &longWork) {
    // Cleared before the album check, so a closed album or a failed read leaves an empty board
    // with colour 0.
    m_items.clear();
    m_backColor = 0;
    if (!album.isOpen())
        return true;
    if (const auto color =
            album.scalar(QStringLiteral("select BackgroundColor from setting limit 1")))
        m_backColor = slide::colorOf(*color).value_or(0);
    std::vector<Item> items;
    bool loaded = false;
    QString why;
    // items, loaded and why are captured by reference and read as soon as longWork returns, so
    // longWork must run read to its end before it returns.
    const auto read = [&] { loaded = readItems(album, items, &why); };
    if (longWork)
        longWork(read);
    else
        read();
    if (!loaded) {
        if (error)
            *error = why;
        return false;
    }
    m_items = std::move(items);
    return true;
}

bool BoardModel::readItems(db::Connection &album, std::vector<Item> &items, QString *error) {
    // One query for the whole board; the pictures' bytes are not touched.
    auto rows = album.prepare(
        QStringLiteral("select s.pic_Sequance, s.pic_ID, l.pic_Title, l.pic_Description, "
                       "coalesce(l.pic_FileSize, length(l.pictureBinary), 0) "
                       "from pic_Sequance s left join pic_Library l on l.pic_ID = s.pic_ID "
                       "order by s.pic_Sequance"),
        error);
    if (!rows)
        return false;
    for (;;) {
        const auto step = rows->step(error);
        if (step == db::Statement::StepResult::Error)
            return false;
        // Any other step result ends the list as fully read.
        if (step != db::Statement::StepResult::Row)
            return true;
        Item item;
        // The left join keeps a play-order row whose picture is missing. That row gets an empty
        // title and description and, through coalesce, 0 bytes.
        item.row = {rows->value(0).toInt(), rows->value(1).toLongLong()};
        item.title = textOf(rows->value(2));
        item.description = textOf(rows->value(3));
        item.bytes = rows->value(4).toLongLong();
        items.push_back(std::move(item));
    }
}

void BoardModel::clear() {
    m_items.clear();
}

void BoardModel::click(int k, bool ctrlOrShift) {
    if (k < 0 || k >= count())
        return;
    // A plain click clears every selection first, so the toggle then always selects k: clicking a
    // selected thumbnail keeps it selected, and alone.
    if (!ctrlOrShift)
        selectNone();
    m_items[size_t(k)].selected = !m_items[size_t(k)].selected;
}

void BoardModel::selectNone() {
    for (Item &item : m_items)
        item.selected = false;
}

std::vector<PlayRow> BoardModel::selection() const {
    std::vector<PlayRow> out;
    for (const Item &item : m_items)
        if (item.selected)
            out.push_back(item.row);
    return out;
}

std::vector<int> BoardModel::selectedPositions() const {
    std::vector<int> out;
    for (int k = 0; k < count(); ++k)
        if (m_items[size_t(k)].selected)
            out.push_back(k);
    return out;
}

int BoardModel::selectedCount() const {
    return int(selectedPositions().size());
}

QString BoardModel::statusText() const {
    qint64 bytes = 0;
    int selected = 0;
    for (const Item &item : m_items)
        if (item.selected) {
            ++selected;
            bytes += item.bytes;
        }
    // Only selected items' bytes are summed, and the total gets locale-free separators.
    return QStringLiteral("Selected %1 Pictures %2 Bytes").arg(selected).arg(withThousands(bytes));
}

} // namespace picbook::designer
