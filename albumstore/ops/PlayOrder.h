#pragma once

#include <albumstore/ops/albumops_export.h>

#include <QString>
#include <QtGlobal>
#include <vector>

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}

// Puts picture id into the play order at position, or after the last one when
// position is -1. A negative id does nothing. A failure is shown through
// dialogs (when given) and gives false.
ALBUMOPS_EXPORT bool AppendToPlayOrder(int id, int position, db::Connection &connection,
                                       Dialogs *dialogs, QString *error = nullptr);

// One row of the play order: its stored position (pic_Sequance, which may
// have gaps in an album another program wrote) and the picture shown there.
struct PlayRow {
    qint32 sequence = 0;
    qint64 picId = 0;
    friend bool operator==(const PlayRow &, const PlayRow &) = default;
};

// The play order, by position.
[[nodiscard]] ALBUMOPS_EXPORT std::vector<PlayRow> readPlayOrder(db::Connection &connection,
                                                                 QString *error = nullptr);

// The order after moving the selected rows before row `target` (indices into
// rows, which is in play order): the rows before the target that stay, then
// the selected ones in their order, then the rest. A target that is selected
// itself, or past the last row, puts the selection at the end; with every row
// selected the order stays.
[[nodiscard]] ALBUMOPS_EXPORT std::vector<qint64>
reorderBefore(const std::vector<PlayRow> &rows, const std::vector<int> &selected, int target);

// Moves the selected rows (given as the rows they were: position and
// picture) before the row standing at board position target (0 .. count;
// count means the end), and renumbers the play order 0, 1, 2, ... All in one
// transaction: on failure the order is as it was and *error says why.
// Selected rows that are no longer in the play order are ignored.
ALBUMOPS_EXPORT bool MoveSelectionBefore(db::Connection &connection,
                                         const std::vector<PlayRow> &selection, int target,
                                         QString *error = nullptr);

// Takes the selected rows out of the play order and renumbers the rest 0, 1,
// 2, ... in one transaction. The pictures stay in the library.
ALBUMOPS_EXPORT bool RemoveFromPlayOrder(db::Connection &connection,
                                         const std::vector<PlayRow> &selection,
                                         QString *error = nullptr);

} // namespace picbook
