#pragma once

#include <QString>

struct sqlite3;

namespace picbook::db {

// The engine's message for the last failure on db. When the failure came
// from the system (a read, write or sync that failed, a full disk, a file
// that could not be opened), the system's own reason follows, e.g.
// "disk I/O error: Input/output error", so the user learns what went wrong.
[[nodiscard]] QString engineErrorText(sqlite3 *db);

// Registers NotingVfsName, the system's file layer of the engine with a note
// of the errno of each failed file call, from which engineErrorText takes
// the system's reason where the engine keeps none. Idempotent.
void installNotingVfs();
extern const char *const NotingVfsName;

} // namespace picbook::db
