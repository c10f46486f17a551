#pragma once

#include <albumstore/ops/albumops_export.h>

#include <QString>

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

} // namespace picbook
