#pragma once

#include <platform/platform_export.h>

#include <QString>

#include <functional>

namespace picbook {

// The private per-user temporary directory both programs keep their working
// files in: "$XDG_STATE_HOME/picbook/tmp/" (default ~/.local/state). On disk,
// not in the runtime folder: that is a small RAM disk, too small for the
// working copy of a large album and gone after a power cut, when an unsaved
// album must still be there to recover. Created on demand with mode 0700 and
// returned with a trailing '/'. Empty when the directory cannot be made or is
// not safe to use (another owner, not a directory, a symbolic link, group or
// other access that cannot be removed).
[[nodiscard]] PLATFORM_EXPORT QString privateTempDir();

// For small short-lived files that must never reach the disk (the launch
// token): "$XDG_RUNTIME_DIR/picbook/" when the runtime folder exists, else
// privateTempDir(). Same checks and mode.
[[nodiscard]] PLATFORM_EXPORT QString privateRuntimeDir();

// Creates dir + name for reading and writing only when no such name exists yet
// (O_CREAT | O_EXCL, mode 0600, close-on-exec). Returns the open descriptor,
// which the caller owns, or -1 with *error set.
[[nodiscard]] PLATFORM_EXPORT int createTempFileExclusive(const QString &dir, const QString &name,
                                                          QString *error = nullptr);

// A file made by createUniqueTempFile: its open descriptor (the caller's to
// close) and its path; fd is -1 when none could be made.
struct CreatedTempFile {
    int fd = -1;
    QString path;
};

// Creates a new file in dir (ending in '/') under the first name nextName()
// gives that is not taken, trying at most attempts names; a name that stands
// already is never reused. On failure fd is -1 and *error says why.
[[nodiscard]] PLATFORM_EXPORT CreatedTempFile
createUniqueTempFile(const QString &dir, const std::function<QString()> &nextName, int attempts,
                     QString *error = nullptr);

} // namespace picbook
