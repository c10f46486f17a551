#pragma once

#include <platform/platform_export.h>

#include <QStringList>

namespace picbook {

// The file dialog filter text "Label|*.a;*.b|Label2|*.c", as the programs
// write it, turned into Qt's name filters, one per pair: "Label (*.a *.b)".
// "*.*" becomes "*" (every file, dotted or not) and extensions match in any
// letter case ("*.pbk" also finds "X.PBK"). A pair without patterns matches
// every file; a trailing label without its patterns is dropped.
[[nodiscard]] PLATFORM_EXPORT QStringList qtNameFilters(const QString &filter);

} // namespace picbook
