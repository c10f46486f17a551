#pragma once

#include <albumstore/ops/albumops_export.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}

// Progress of a long album operation, in per cent with one decimal place.
using ProgressCallback = std::function<void(double percent)>;

// Per cent after `done` of `total` files: per mille rounded halves to even,
// then divided by 10 (three files give 33.3, 66.7, 100).
[[nodiscard]] ALBUMOPS_EXPORT double importProgressPercent(int done, int total);

// The text stored as a picture's pixel size: "640 X 480".
[[nodiscard]] ALBUMOPS_EXPORT QString pictureSizeText(int width, int height);

// The pixel size text of a picture file, read from its header; "" after a
// failure, which is shown through dialogs (when given) with its description,
// preceded by the path of the file.
[[nodiscard]] ALBUMOPS_EXPORT QString GetPictureSize(const QString &path, Dialogs *dialogs);

// What is wrong with a picture file that can still be stored: "" when
// nothing, else a warning that names the file. *sizeText gets the pixel size
// text ("" when the picture cannot be measured).
[[nodiscard]] ALBUMOPS_EXPORT QString checkPictureFile(const QString &path, QString *sizeText);

struct ALBUMOPS_EXPORT ImportResult {
    int imported = 0;      // complete pictures added to the library
    QList<int> pictureIds; // their pic_ID values, in import order
    QString error;         // why the import stopped early; empty when all went in
    // One warning per picture stored although something is wrong with it
    // (it cannot be measured, it is cut off), each naming the file.
    QStringList warnings;
    // Of the pictures imported, those stored with a warning.
    int storedWithWarning = 0;
    // The import failed in the album itself (a write of the working copy, a
    // full disk), not because of a picture file: nothing of it was kept, and
    // the album must not be saved as if it were whole.
    bool albumError = false;
    // Stopped by the user before a file; error stays empty.
    bool cancelled = false;
};

// Asked before each file: true ends the import there (the user cancelled).
using CancelCheck = std::function<bool()>;

// Copies picture files into the album's picture library, in the given order:
// one pic_Library row with the file's bytes, pixel size, name and date, plus the
// three standard text overlays. A file either goes in whole or not at all.
// The first failing file ends the import; the pictures before it stay, the
// failing file and the ones after it are not imported. The failure is shown
// through dialogs (when given) and returned; every message names the file it
// is about. Pictures the decoder cannot measure still go in, with an empty
// size text, and cut-off JPEGs as they are, each after a warning. When the
// working copy's folder runs out of room the message says which folder is
// full. A cancel (checked before each file) keeps the pictures imported
// before it.
ALBUMOPS_EXPORT ImportResult ImportPictureFiles(
    const QStringList &paths, db::Connection &connection, snapkit::clsFileAndRegProcess &kit,
    Dialogs *dialogs, const ProgressCallback &progress = {}, const CancelCheck &cancelled = {});

} // namespace picbook
