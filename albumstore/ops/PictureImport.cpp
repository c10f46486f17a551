#include "PictureImport.h"

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <albumstore/Savepoint.h>
#include <platform/Dialogs.h>
#include <platform/PictureLoader.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFileInfo>
#include <cmath>

namespace picbook {

namespace {

void show(Dialogs *dialogs, const QString &text) {
    if (dialogs)
        dialogs->inform(text);
}

QString dateOverlayText(const QDate &date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

// One file into the open adding set; the caller's savepoint undoes a failure.
bool importOne(const QString &path, db::Recordset &adder, db::Connection &connection,
               snapkit::clsFileAndRegProcess &kit, Dialogs *dialogs, int *newId, QString *error) {
    const QString name = QFileInfo(path).fileName();
    // The size is taken before the copy so a file that shrinks or vanishes
    // while it is read is caught instead of stored cut off.
    const QFileInfo before(path);
    if (!before.isFile()) {
        *error = QStringLiteral("File not found");
        return false;
    }
    const qint64 expectedBytes = before.size();

    if (!adder.AddNew(error))
        return false;
    db::Field *binary = adder.Fields(QStringLiteral("pictureBinary"));
    if (!binary) {
        *error = QStringLiteral("The album has no picture column.");
        return false;
    }
    // The other columns are set before the bytes go in: the row is then
    // complete when the blob is written in place, and saving it needs no
    // rewrite of the record, which would pull the whole photo into memory.
    const QDate date = kit.getFileDate(path);
    if (!adder.SetValue(QStringLiteral("pic_FileSize"), expectedBytes, error) ||
        !adder.SetValue(QStringLiteral("pic_Size"), GetPictureSize(path, dialogs), error) ||
        !adder.SetValue(QStringLiteral("Pic_Title"), name, error) ||
        !adder.SetValue(QStringLiteral("pic_FileName"), name, error) ||
        !adder.SetValue(QStringLiteral("pic_Date"), date, error))
        return false;
    if (const snapkit::SnapkitError e = kit.FileToBlob(*binary, path, 8192); e) {
        *error = e.description;
        return false;
    }
    // pic_FileSize holds the stored length; it was set from the file's length,
    // so the two have to agree.
    const qint64 stored = binary->ActualSize();
    if (stored != expectedBytes) {
        *error = QStringLiteral("%1 could not be read completely (%2 of %3 bytes).")
                     .arg(path)
                     .arg(stored)
                     .arg(expectedBytes);
        return false;
    }
    if (!adder.Update(error))
        return false;

    const auto id =
        connection.scalar(QStringLiteral("select max(pic_ID) from pic_library "), {}, error);
    if (!id || id->isNull())
        return false;
    *newId = id->toInt();

    static const QString insertText = QStringLiteral(
        "insert into pic_Text (pic_ID, txt_Name, [Text], X_percent, Y_percent, Visible) "
        "values (?, ?, ?, ?, ?, 1)");
    struct Overlay {
        QString name;
        QString text;
        int x;
        int y;
    };
    const Overlay overlays[] = {
        {QStringLiteral("Title"), name, 0, 0},
        {QStringLiteral("Description"), QString(), 0, 95},
        {QStringLiteral("Date"), dateOverlayText(date), 90, 0},
    };
    for (const Overlay &o : overlays) {
        // An empty description is stored as empty text, not as null.
        const QVariant text = o.text.isNull() ? QVariant(QStringLiteral("")) : QVariant(o.text);
        if (!connection.execute(insertText, {*newId, o.name, text, o.x, o.y}, error))
            return false;
    }
    return true;
}

} // namespace

double importProgressPercent(int done, int total) {
    if (total <= 0)
        return 100.0;
    return std::nearbyint(double(done) * 1000.0 / double(total)) / 10.0;
}

QString pictureSizeText(int width, int height) {
    return QStringLiteral("%1 X %2").arg(width).arg(height);
}

QString GetPictureSize(const QString &path, Dialogs *dialogs) {
    QString error;
    const auto size = PictureLoader::pictureSize(path, &error);
    if (!size) {
        show(dialogs, error.isEmpty() ? QStringLiteral("Invalid picture") : error);
        return QString();
    }
    return pictureSizeText(size->width(), size->height());
}

ImportResult ImportPictureFiles(const QStringList &paths, db::Connection &connection,
                                snapkit::clsFileAndRegProcess &kit, Dialogs *dialogs,
                                const ProgressCallback &progress, const CancelCheck &cancelled) {
    ImportResult result;
    QString error;
    // One transaction for the whole batch keeps the disk work to one commit;
    // each file has its own savepoint so a failure undoes that file alone.
    db::Savepoint batch(connection, &error);
    db::Recordset adder;
    if (!batch.isActive() ||
        !adder.Open(QStringLiteral("select * from pic_Library where pic_id=0 "), connection,
                    db::CursorType::Dynamic, db::LockType::Optimistic, {}, &error)) {
        result.error = error;
        show(dialogs, error);
        return result;
    }
    if (progress)
        progress(0.0);

    const int total = int(paths.size());
    for (int i = 0; i < total; ++i) {
        if (cancelled && cancelled()) {
            result.cancelled = true;
            break;
        }
        db::Savepoint one(connection, &error);
        int id = -1;
        if (!one.isActive() || !importOne(paths[i], adder, connection, kit, dialogs, &id, &error)) {
            adder.CancelUpdate();
            one.rollback();
            result.error =
                error.isEmpty() ? QStringLiteral("The picture could not be imported.") : error;
            break;
        }
        if (!one.release(&error)) {
            result.error = error;
            break;
        }
        ++result.imported;
        result.pictureIds << id;
        if (progress)
            progress(importProgressPercent(i + 1, total));
        if (!adder.Requery(&error)) {
            result.error = error;
            break;
        }
    }
    adder.Close();
    QString commitError;
    if (!batch.release(&commitError)) {
        // Nothing of this batch reached the album.
        result.imported = 0;
        result.pictureIds.clear();
        result.error = commitError;
    }
    if (!result.error.isEmpty())
        show(dialogs, result.error);
    return result;
}

} // namespace picbook
