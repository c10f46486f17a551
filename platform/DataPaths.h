#pragma once

#include <platform/platform_export.h>

#include <QString>

namespace picbook {

// Where the installed data and the per-user files live. Every function reads
// the environment afresh, so tests can point XDG_* and PICBOOK_* at a
// temporary home. Directories come back without a trailing '/', except
// appDataDir(), which is used as a prefix.

// The installed data files (blank template, default profile, tips, help):
// $PICBOOK_DATA_DIR if set, else share/picbook found relative to the running
// program, else relative to this library (the same place in an installation
// and in the build tree, whose layout mirrors it).
[[nodiscard]] PLATFORM_EXPORT QString installedDataDir();

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
[[nodiscard]] PLATFORM_EXPORT QString configHome();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
[[nodiscard]] PLATFORM_EXPORT QString dataHome();

// The registry stand-in: $PICBOOK_REGISTRY if set, else
// <configHome>/brightwing/registry.ini.
[[nodiscard]] PLATFORM_EXPORT QString registryPath();
// The default INI profile: <configHome>/brightwing/picbook.ini.
[[nodiscard]] PLATFORM_EXPORT QString profilePath();
// The per-user application directory: <dataHome>/brightwing/picbook/.
[[nodiscard]] PLATFORM_EXPORT QString appDataDir();
// The user's pictures folder: XDG_PICTURES_DIR from <configHome>/user-dirs.dirs
// when that file names one, else ~/Pictures.
[[nodiscard]] PLATFORM_EXPORT QString picturesDir();

} // namespace picbook
