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
// failure, which is shown through dialogs (when given) with its description.
[[nodiscard]] ALBUMOPS_EXPORT QString GetPictureSize(const QString &path, Dialogs *dialogs);

struct ALBUMOPS_EXPORT ImportResult {
    int imported = 0;       // complete pictures added to the library
    QList<int> pictureIds;  // their pic_ID values, in import order
    QString error;          // why the import stopped early; empty when all went in
    bool cancelled = false; // stopped by the user before a file; error stays empty
};

// Asked before each file: true ends the import there (the user cancelled).
using CancelCheck = std::function<bool()>;

// Copies picture files into the album's picture library, in the given order:
// one pic_Library row with the file's bytes, pixel size, name and date, plus the
// three standard text overlays. A file either goes in whole or not at all.
// The first failing file ends the import; the pictures before it stay, the
// failing file and the ones after it are not imported. The failure is shown
// through dialogs (when given) and returned. Pictures the decoder cannot
// measure still go in, with an empty size text, after a message. A cancel
// (checked before each file) keeps the pictures imported before it.
ALBUMOPS_EXPORT ImportResult ImportPictureFiles(
    const QStringList &paths, db::Connection &connection, snapkit::clsFileAndRegProcess &kit,
    Dialogs *dialogs, const ProgressCallback &progress = {}, const CancelCheck &cancelled = {});

} // namespace picbook
