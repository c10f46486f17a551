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
// permissions (or gets the usual ones for a new file). On failure target is
// untouched and *error holds the system's message.
ALBUMSTORE_EXPORT bool replaceFileAtomically(const QString &source, const QString &target,
                                             QString *error);

} // namespace picbook
