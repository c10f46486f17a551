#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>

namespace picbook {

// Copies the whole content of the file source into the open descriptor fd
// (from its current position), byte for byte. False with *error set (the
// system's message) on failure.
ALBUMSTORE_EXPORT bool copyFileToDescriptor(const QString &source, int fd, QString *error);

// Makes target hold an exact copy of source without ever leaving target
// missing or half-written: the bytes go to a new file in target's directory,
// which is flushed to disk, renamed over target, and the directory flushed
// too. After a crash or power loss target is either the old or the new file.
// A symbolic link at target is followed. The new file keeps target's
// permissions (or gets the usual ones for a new file). A target the user may
// not write (no write permission for the user, or no write bit at all, which
// counts even for root) is refused with the system's "Permission denied": the
// rename would otherwise replace it, since only the folder's permission
// matters to a rename. On failure target is untouched and *error holds the
// system's message. The new file is named ".<target name>.saving-XXXXXX" and
// locked while it is written; leftovers of that name from an earlier save
// that was killed are removed first (see removeLeftoverSaves).
ALBUMSTORE_EXPORT bool replaceFileAtomically(const QString &source, const QString &target,
                                             QString *error);

// Deletes the ".<name>.saving-XXXXXX" files beside target that a killed save
// left behind: only regular files of this user whose content is empty or
// begins like an album (an SQLite file with the album application id), and
// only when no process holds them (a save in progress keeps its file locked).
// Returns how many were deleted; never fails (a file that cannot go stays).
ALBUMSTORE_EXPORT int removeLeftoverSaves(const QString &target);

} // namespace picbook
