/*
 * Edits the album's play order, the pic_Sequance table that pairs a position with a picture id.
 * AppendToPlayOrder inserts a single row, either at a given position or after the highest stored
 * one. MoveSelectionBefore and RemoveFromPlayOrder both go through rewritePlayOrder. Inside one
 * savepoint it reads the rows by position and maps the caller's selection back to current indices
 * with indicesOf. A change function then computes the new id list, and writePlayOrder deletes
 * every row and reinserts the list at 0, 1, 2, .... A step that fails returns before the savepoint
 * is released.
 */
#include "PlayOrder.h"

#include <albumstore/Connection.h>
#include <albumstore/Savepoint.h>
#include <platform/Dialogs.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace picbook {

bool AppendToPlayOrder(int id, int position, db::Connection &connection, Dialogs *dialogs,
                       QString *error) {
    // A negative id is a no-op that still reports success, so callers need not check it first.
    if (id < 0)
        return true;
    QString failure;
    // Reports a failure both ways: it copies the text into *error and shows it through dialogs,
    // each only when given, then yields false.
    auto fail = [&] {
        if (error)
            *error = failure;
        if (dialogs)
            dialogs->inform(failure);
        return false;
    };
    // -1 asks for the position after the highest stored one; gaps below it are left as they are.
    if (position == -1) {
        const auto last = connection.scalar(
            QStringLiteral("Select max(pic_Sequance) from pic_Sequance"), {}, &failure);
        if (!last)
            return fail();
        // An empty table gives a null max, so the first row gets 0; with a max of 4 the new row
        // gets 5.
        position = last->isNull() ? 0 : last->toInt() + 1;
    }
    // Only numbers reach this statement.
    if (!connection.execute(
            QStringLiteral("insert into pic_sequance(pic_ID, pic_Sequance) values(") +
                QString::number(id) + QLatin1Char(',') + QString::number(position) +
                QStringLiteral(") "),
            {}, &failure))
        return fail();
    return true;
}

namespace {

// Sets *error when given and returns false, so a caller can write return failWith(...).
bool failWith(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

// Rewrites the whole play order as `ids` at positions 0, 1, 2, ... inside the
// caller's transaction.
bool writePlayOrder(db::Connection &connection, const std::vector<qint64> &ids, QString *error) {
    // Deleting everything and reinserting numbers the rows from 0 and drops any gaps; between the
    // delete and the last insert the table is incomplete, so this must run inside the caller's
    // savepoint.
    if (!connection.execute(QStringLiteral("delete from pic_Sequance"), {}, error))
        return false;
    auto insert = connection.prepare(
        QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"), error);
    if (!insert)
        return false;
    for (std::size_t j = 0; j < ids.size(); ++j) {
        // Reset before each bind, so one prepared statement serves every row.
        insert->reset();
        if (!insert->bind({qint64(j), ids[j]}, error) ||
            insert->step(error) == db::Statement::StepResult::Error)
            return false;
    }
    return true;
}

// The indices in rows of the selected rows (matched by position and picture).
std::vector<int> indicesOf(const std::vector<PlayRow> &rows,
                           const std::vector<PlayRow> &selection) {
    std::vector<int> out;
    // Matches whole rows, position and picture together: a stale selection row finds nothing, and
    // the same picture at another position is not picked up.
    for (int i = 0; i < int(rows.size()); ++i)
        if (std::find(selection.begin(), selection.end(), rows[size_t(i)]) != selection.end())
            out.push_back(i);
    return out;
}

} // namespace

std::vector<PlayRow> readPlayOrder(db::Connection &connection, QString *error) {
    std::vector<PlayRow> rows;
    auto query = connection.prepare(
        QStringLiteral("select pic_Sequance, pic_ID from pic_Sequance order by pic_Sequance"),
        error);
    if (!query)
        return rows;
    while (query->step(error) == db::Statement::StepResult::Row)
        rows.push_back({query->value(0).toInt(), query->value(1).toLongLong()});
    return rows;
}

std::vector<qint64> reorderBefore(const std::vector<PlayRow> &rows,
                                  const std::vector<int> &selected, int target) {
    // Out-of-range indices are dropped, so they cannot index past rows.
    std::vector<bool> isSelected(rows.size(), false);
    for (int i : selected)
        if (i >= 0 && i < int(rows.size()))
            isSelected[size_t(i)] = true;
    std::vector<qint64> remaining;
    std::vector<qint64> moving;
    std::size_t insertAt = std::size_t(-1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (isSelected[i]) {
            moving.push_back(rows[i].picId);
            continue;
        }
        // insertAt counts only the unselected rows before the target. Example: ids 10..14,
        // selected {2,3}, target 0 gives insertAt 0 and the order 12, 13, 10, 11, 14.
        if (int(i) == target)
            insertAt = remaining.size();
        remaining.push_back(rows[i].picId);
    }
    // Reached when the target is selected itself or is at or past rows.size(). Example: selected
    // {1,2} with target 2 puts 11, 12 after 10, 13, 14.
    if (insertAt == std::size_t(-1))
        insertAt = remaining.size(); // the target moved too, or is the end
    std::vector<qint64> order(remaining.begin(), remaining.begin() + std::ptrdiff_t(insertAt));
    order.insert(order.end(), moving.begin(), moving.end());
    order.insert(order.end(), remaining.begin() + std::ptrdiff_t(insertAt), remaining.end());
    return order;
}

namespace {

// Rewrites the play order as change makes it from the rows and the indices
// of the selected ones, in one transaction.
bool rewritePlayOrder(db::Connection &connection, const std::vector<PlayRow> &selection,
                      QString *error,
                      const std::function<std::optional<std::vector<qint64>>(
                          const std::vector<PlayRow> &rows, const std::vector<int> &selected,
                          QString *error)> &change) {
    // All reads and writes below happen inside this savepoint; an early return leaves it
    // unreleased.
    db::Savepoint all(connection, error);
    if (!all.isActive())
        return false;
    QString why;
    // A failure is detected through why being set, because readPlayOrder returns an empty list
    // both on failure and for an empty table.
    const std::vector<PlayRow> rows = readPlayOrder(connection, &why);
    if (!why.isEmpty())
        return failWith(error, why);
    const std::vector<int> selected = indicesOf(rows, selection);
    // The change function can refuse by returning nullopt, setting *error itself.
    const std::optional<std::vector<qint64>> order = change(rows, selected, error);
    if (!order || !writePlayOrder(connection, *order, error))
        return false;
    return all.release(error);
}

} // namespace

bool MoveSelectionBefore(db::Connection &connection, const std::vector<PlayRow> &selection,
                         int target, QString *error) {
    return rewritePlayOrder(
        connection, selection, error,
        [target](const std::vector<PlayRow> &rows, const std::vector<int> &selected,
                 QString *why) -> std::optional<std::vector<qint64>> {
            // None of the selected rows is still in the table, so nothing is written and the call
            // fails with this message.
            if (selected.empty()) {
                failWith(why, QStringLiteral("The selected photos are no longer in the album."));
                return std::nullopt;
            }
            return reorderBefore(rows, selected, target);
        });
}

bool RemoveFromPlayOrder(db::Connection &connection, const std::vector<PlayRow> &selection,
                         QString *error) {
    return rewritePlayOrder(connection, selection, error,
                            [](const std::vector<PlayRow> &rows, const std::vector<int> &selected,
                               QString *) -> std::optional<std::vector<qint64>> {
                                // Keeps the rows whose index is not selected, in play order;
                                // writePlayOrder then renumbers them from 0.
                                std::vector<qint64> kept;
                                for (int i = 0; i < int(rows.size()); ++i)
                                    if (std::find(selected.begin(), selected.end(), i) ==
                                        selected.end())
                                        kept.push_back(rows[size_t(i)].picId);
                                return kept;
                            });
}

} // namespace picbook
