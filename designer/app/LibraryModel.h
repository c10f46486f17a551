#pragma once

#include <designer/app/designer_export.h>

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// One picture of the album's library as the library window lists it.
struct DESIGNER_EXPORT LibraryEntry {
    qint64 picId = 0;
    QString title;       // pic_Title ("" when null)
    QVariant date;       // pic_Date: a QDateTime, the stored text when it is none, or null
    QString description; // pic_Description ("" when null)
    QString sizeText;    // pic_Size, "640 X 480" ("" when null)
    QString fileName;    // pic_FileName ("" when null)
    qint64 fileSize = 0; // pic_FileSize (0 when null)
    // The first play-order position of the picture; none when it is not in
    // the album.
    std::optional<qint32> sequence;
    bool checked = false;

    // The picture stands in the play order: its row is green and marked "Added".
    [[nodiscard]] bool added() const { return sequence.has_value() && *sequence >= 0; }
};

// "06/30/2024" at midnight, else "06/30/2024 14:05:09": how the list and the
// overlays show a date, whatever the locale. A value that is no date shows as
// its text.
[[nodiscard]] DESIGNER_EXPORT QString generalDateText(const QVariant &date);

// The key a column sorts by (see LibraryModel::SortRole): the number of days
// since 30 December 1899 for a date (the time of day dropped), the number for
// a position, the text (compared ignoring case) for the rest; an invalid
// QVariant for an empty or unreadable cell.
[[nodiscard]] DESIGNER_EXPORT QVariant librarySortKey(const LibraryEntry &entry, int column);
// The order of two sort keys of one column: negative, 0 or positive. Empty
// cells (invalid keys) come after every value.
[[nodiscard]] DESIGNER_EXPORT int compareSortKeys(const QVariant &a, const QVariant &b);

// The library list: every picture of the album with title, first position,
// date, description and size, a check box on the first column, green rows
// for pictures in the album. The rows are held in list order, so sorting
// reorders them here and "in list order" means the model's order.
// User-interface thread only.
class DESIGNER_EXPORT LibraryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TitleColumn = 0, SequenceColumn, DateColumn, DescriptionColumn, SizeColumn };
    enum Role {
        SortRole = Qt::UserRole + 1, // librarySortKey of the cell
        IdRole,                      // the row's pic_ID
        AddedRole                    // true for a picture in the album
    };
    static constexpr int ColumnCount = 5;

    explicit LibraryModel(QObject *parent = nullptr);

    // Reloads every row from the album, in title order; the title column then
    // counts as the sort column, ascending. A closed connection leaves the
    // rows as they are and gives true. false with *error set when the album
    // could not be read (the list is then empty).
    bool load(db::Connection &album, QString *error = nullptr);
    void clear();

    [[nodiscard]] const std::vector<LibraryEntry> &entries() const { return m_rows; }
    [[nodiscard]] const LibraryEntry *entry(int row) const;
    // The row showing picture picId; -1 when none.
    [[nodiscard]] int rowOf(qint64 picId) const;

    // A click on a column header: the same column again reverses the order,
    // another one sorts ascending.
    void headerClicked(int column);
    [[nodiscard]] int sortColumn() const { return m_sortColumn; }
    [[nodiscard]] Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Checks every row not in the album; unchecks every row.
    void checkAll();
    void deselectAll();
    // The pic_ID of every checked row, in list order.
    [[nodiscard]] QList<qint64> checkedIds() const;

    // After an edit of a picture's information: the row shows the new values.
    void updateInformation(qint64 picId, const QString &title, const QString &description,
                           const QDateTime &date);

    // "Library: 12 Pictures 1,234,567 Bytes." for the main window.
    [[nodiscard]] QString summaryText() const;
    // "Beach.jpg 640 X 480, Total Picture: 12" for the selected row.
    [[nodiscard]] QString rowStatusText(int row) const;

    // The header texts and keys ("Photo Title" / "Title", ...).
    [[nodiscard]] static QString columnKey(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<LibraryEntry> m_rows;
    int m_sortColumn = TitleColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace picbook::designer
