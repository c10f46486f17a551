#include "PictureImport.h"

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <albumstore/Savepoint.h>
#include <platform/Dialogs.h>
#include <platform/PictureLoader.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <sqlite3.h>

namespace picbook {

namespace {

void show(Dialogs *dialogs, const QString &text) {
    if (dialogs)
        dialogs->inform(text);
}

QString dateOverlayText(const QDate &date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString aboutFile(const QString &path, const QString &text) {
    return QStringLiteral("%1: %2").arg(path, text);
}

// Whether the engine's last failure on connection was a full disk.
bool diskFull(db::Connection &connection) {
    sqlite3 *db = connection.handle();
    if (!db)
        return false;
    const int code = sqlite3_extended_errcode(db);
    return (code & 0xFF) == SQLITE_FULL ||
           ((code & 0xFF) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC);
}

QString fullFolderMessage(db::Connection &connection, const QString &why) {
    const QString folder = QFileInfo(connection.dataSource()).absolutePath();
    return QStringLiteral("There is no room left in %1, the folder of the album's working copy "
                          "(%2); nothing of this import was kept.")
        .arg(folder, why);
}

// One file into the open adding set; the caller's savepoint undoes a failure.
bool importOne(const QString &path, db::Recordset &adder, db::Connection &connection,
               snapkit::clsFileAndRegProcess &kit, Dialogs *dialogs, int *newId, QString *error,
               QString *warning, bool *fileFault) {
    const QString name = QFileInfo(path).fileName();
    // The size is taken before the copy so a file that shrinks or vanishes
    // while it is read is caught instead of stored cut off.
    const QFileInfo before(path);
    *fileFault = true;
    if (!before.exists()) {
        *error = aboutFile(path, QStringLiteral("File not found"));
        return false;
    }
    if (!before.isFile()) {
        *error = aboutFile(path, QStringLiteral("This is a folder, not a picture file."));
        return false;
    }
    *fileFault = false;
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
    QString sizeText;
    *warning = checkPictureFile(path, &sizeText);
    if (!warning->isEmpty())
        show(dialogs, *warning);
    if (!adder.SetValue(QStringLiteral("pic_FileSize"), expectedBytes, error) ||
        !adder.SetValue(QStringLiteral("pic_Size"), sizeText, error) ||
        !adder.SetValue(QStringLiteral("Pic_Title"), name, error) ||
        !adder.SetValue(QStringLiteral("pic_FileName"), name, error) ||
        !adder.SetValue(QStringLiteral("pic_Date"), date, error))
        return false;
    if (const snapkit::SnapkitError e = kit.FileToBlob(*binary, path, 8192); e) {
        *fileFault = true;
        *error = aboutFile(path, e.description);
        return false;
    }
    // pic_FileSize holds the stored length; it was set from the file's length,
    // so the two have to agree. The transfer skips what it cannot do: a short
    // blob is the file's fault unless the engine failed on the way.
    const qint64 stored = binary->ActualSize();
    if (stored != expectedBytes) {
        // The file as it stands still has its length: the bytes were lost on
        // the album's side, and the engine said why.
        const QFileInfo now(path);
        *fileFault = !now.isFile() || now.size() != expectedBytes || adder.lastError().isEmpty();
        if (!*fileFault) {
            *error = adder.lastError();
            return false;
        }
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
        show(dialogs, aboutFile(path, error.isEmpty() ? QStringLiteral("Invalid picture") : error));
        return QString();
    }
    return pictureSizeText(size->width(), size->height());
}

QString checkPictureFile(const QString &path, QString *sizeText) {
    QString error;
    const auto size = PictureLoader::pictureSize(path, &error);
    *sizeText = size ? pictureSizeText(size->width(), size->height()) : QString();
    if (!size)
        return aboutFile(path, (error.isEmpty() ? QStringLiteral("Invalid picture") : error) +
                                   QStringLiteral(" It was stored without its size."));
    // The player shows a cut-off photo as far as it goes; the user should
    // hear of it now, while the original may still be at hand.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        if (const uchar *mapped = file.map(0, file.size())) {
            const bool complete = PictureLoader::jpegLooksComplete(
                QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size()));
            file.unmap(const_cast<uchar *>(mapped));
            if (!complete)
                return aboutFile(path, QStringLiteral("The picture file is damaged or incomplete "
                                                      "(it ends early). It was stored as it is."));
        }
    }
    return {};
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
    bool full = false;
    for (int i = 0; i < total; ++i) {
        if (cancelled && cancelled()) {
            result.cancelled = true;
            break;
        }
        db::Savepoint one(connection, &error);
        int id = -1;
        QString warning;
        bool fileFault = false;
        if (!one.isActive() || !importOne(paths[i], adder, connection, kit, dialogs, &id, &error,
                                          &warning, &fileFault)) {
            // Read at once: what is done below talks to the engine again.
            full = diskFull(connection);
            result.albumError = !fileFault;
            adder.CancelUpdate();
            one.rollback();
            result.error = error.isEmpty()
                               ? aboutFile(paths[i], QStringLiteral("The picture could not be "
                                                                    "imported."))
                               : error;
            break;
        }
        if (!one.release(&error)) {
            full = diskFull(connection);
            result.albumError = true;
            result.error = error;
            break;
        }
        ++result.imported;
        result.pictureIds << id;
        if (!warning.isEmpty()) {
            result.warnings << warning;
            ++result.storedWithWarning;
        }
        if (progress)
            progress(importProgressPercent(i + 1, total));
        if (!adder.Requery(&error)) {
            full = diskFull(connection);
            result.albumError = true;
            result.error = error;
            break;
        }
    }
    adder.Close();
    QString commitError;
    // After a failure of the album itself (a write, a full disk) nothing of
    // the batch is kept; the engine may have undone it already. A bad
    // picture file only ends the batch there.
    const bool kept = !result.albumError && batch.release(&commitError);
    if (!kept) {
        if (!result.albumError)
            full = diskFull(connection);
        batch.rollback();
        result.imported = 0;
        result.pictureIds.clear();
        result.storedWithWarning = 0;
        result.warnings.clear();
        result.albumError = true;
        // The first failure is the cause; what failed after it only follows.
        if (result.error.isEmpty())
            result.error = commitError;
        if (full)
            result.error = fullFolderMessage(connection, result.error);
    }
    if (!result.error.isEmpty())
        show(dialogs, result.error);
    return result;
}

} // namespace picbook
