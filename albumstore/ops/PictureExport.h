#pragma once

#include <albumstore/ops/albumops_export.h>

#include <QList>
#include <QString>
#include <functional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {
class Dialogs;
namespace db {
class Connection;
class Field;
} // namespace db

// The base of an exported file's name: the title up to its last '.', or the
// whole title without one. Characters that would leave the folder ('/', NUL)
// become '_', and a base that names no file ("", ".", "..") becomes "picture".
[[nodiscard]] ALBUMOPS_EXPORT QString exportBaseName(const QString &title);
// The extension of the imported file, from its last '.' (dot included), or "".
[[nodiscard]] ALBUMOPS_EXPORT QString exportExtension(const QString &fileName);
// folder + base + extension, or folder + base + "_" + n + extension for the
// first n = 0, 1, ... that is free. folder ends with '/'.
[[nodiscard]] ALBUMOPS_EXPORT QString ALBUMOPS_EXPORT
exportFileName(const QString &folder, const QString &title, const QString &fileName,
               const std::function<bool(const QString &)> &exists);

// Writes a binary field's bytes to path in 8192-byte chunks. A failure is shown
// through dialogs (when given) and gives false; the file is then not left
// behind half-written.
ALBUMOPS_EXPORT bool SaveFieldToFile(db::Field &field, const QString &path,
                                     snapkit::clsFileAndRegProcess &kit, Dialogs *dialogs,
                                     QString *error = nullptr);

struct ALBUMOPS_EXPORT ExportResult {
    QStringList written; // full paths, in the order written
    // One description per picture that could not be written.
    QStringList failed;
    // One description per picture written short of the bytes it had when it
    // was stored (its file is among written).
    QStringList incomplete;
};

// Writes the stored pictures with the given ids into folder (which must
// exist), named after their titles. A picture that cannot be written, or
// whose bytes are missing (nothing stored: no file is made; fewer bytes than
// pic_FileSize records: the file is written and reported), is reported and
// the export goes on with the next one.
ALBUMOPS_EXPORT ExportResult ExportPictures(const QList<int> &ids, const QString &folder,
                                            db::Connection &connection,
                                            snapkit::clsFileAndRegProcess &kit, Dialogs *dialogs);

} // namespace picbook
