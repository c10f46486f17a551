#pragma once

#include <platform/platform_export.h>

#include <QString>

namespace picbook {

// The private per-user temporary directory both programs keep their working
// files in: "$XDG_RUNTIME_DIR/picbook/", else "${TMPDIR:-/tmp}/picbook-<uid>/".
// Created on demand with mode 0700 and returned with a trailing '/'. Empty when
// the directory cannot be made or is not safe to use (another owner, not a
// directory, group/other access that cannot be removed).
[[nodiscard]] PLATFORM_EXPORT QString privateTempDir();

// Creates dir + name for reading and writing only when no such name exists yet
// (O_CREAT | O_EXCL, mode 0600, close-on-exec). Returns the open descriptor,
// which the caller owns, or -1 with *error set.
[[nodiscard]] PLATFORM_EXPORT int createTempFileExclusive(const QString &dir, const QString &name,
                                                          QString *error = nullptr);

} // namespace picbook
