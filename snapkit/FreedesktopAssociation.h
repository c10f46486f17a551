#pragma once

#include <snapkit/snapkit_export.h>

#include <QString>

// The pieces of a per-user file-type association on a freedesktop desktop:
// a shared-mime-info package, a desktop entry and the default-application
// list. Pure text functions, so the association's exact files can be checked.
namespace snapkit::freedesktop {

// FileType made safe for a MIME subtype and a file name: lower case, only
// a-z 0-9 + - _ . kept (others become '-'), no "..", no leading or trailing
// '.' or '-'. Empty when nothing usable is left.
[[nodiscard]] SNAPKIT_EXPORT QString sanitiseMimeSubtype(const QString &fileType);

// The extension without its leading dot, or "" when it cannot be a plain
// glob suffix (empty, or holding '/', wildcards, brackets, blanks or control
// characters).
[[nodiscard]] SNAPKIT_EXPORT QString globExtension(const QString &ext);

// One Exec argument, quoted by the desktop-entry rules: enclosed in double
// quotes, with '"', '`', '$' and '\' escaped and '%' doubled.
[[nodiscard]] SNAPKIT_EXPORT QString quoteExecArgument(const QString &argument);

// A value escaped for a desktop entry line: '\' '\n' '\t' '\r' as escapes.
[[nodiscard]] SNAPKIT_EXPORT QString escapeDesktopValue(const QString &value);

// The shared-mime-info package for one type: comment and glob "*.<ext>";
// iconName (may be empty) names the type's icon.
[[nodiscard]] SNAPKIT_EXPORT QString mimePackageXml(const QString &mimeType, const QString &ext,
                                                    const QString &comment,
                                                    const QString &iconName);

// The desktop entry that opens files of mimeType with program.
[[nodiscard]] SNAPKIT_EXPORT QString desktopEntryText(const QString &program,
                                                      const QString &mimeType,
                                                      const QString &comment, const QString &icon);

// mimeapps.list text with desktopId as the default application of mimeType
// under [Default Applications]; a previous choice for the type is replaced,
// every other line is kept.
[[nodiscard]] SNAPKIT_EXPORT QString setDefaultApplication(const QString &mimeAppsList,
                                                           const QString &mimeType,
                                                           const QString &desktopId);

} // namespace snapkit::freedesktop
