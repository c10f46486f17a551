/*
 * Writes stored pictures out to files. ExportPictures selects the requested rows in one
 * parameterized query. Each row is named by exportFileName: a base from the title, the extension
 * from the imported file's name, and a numeric suffix until the supplied exists check finds no
 * clash. SaveFieldToFile then writes the blob and confirms the file's size. Each picture's outcome
 * goes into one of the ExportResult lists, and a failed picture does not stop the rest; only a
 * failed query ends the export early.
 */
#include "PictureExport.h"

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <platform/Dialogs.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace picbook {

QString exportBaseName(const QString &title) {
    // The last dot is used, so the title "a.b.jpg" gives the base "a.b".
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    QString base = dot < 0 ? title : title.left(dot);
    // A title is the user's text: it must not be able to name another folder.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    base.replace(QChar(0), QLatin1Char('_'));
    // The title ".jpg" has its dot at 0, so the base is empty and becomes "picture".
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("picture");
    return base;
}

QString exportExtension(const QString &fileName) {
    // "photo.tar.gz" gives ".gz", and a name without a dot gives no extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    QString ext = fileName.mid(dot);
    // A dot that comes before a '/', as in "a.b/c", would otherwise carry a path separator into
    // the name: it becomes ".b_c".
    ext.replace(QLatin1Char('/'), QLatin1Char('_'));
    return ext;
}

QString exportFileName(const QString &folder, const QString &title, const QString &fileName,
                       const std::function<bool(const QString &)> &exists) {
    // This is plain concatenation, so the folder must already end with '/'.
    const QString base = folder + exportBaseName(title);
    const QString ext = exportExtension(fileName);
    QString candidate = base + ext;
    // When "Beach.jpg" exists, "Beach_0.jpg" is tried next, then "Beach_1.jpg", until exists
    // reports a free name.
    for (int n = 0; exists(candidate); ++n)
        candidate = base + QLatin1Char('_') + QString::number(n) + ext;
    return candidate;
}

bool SaveFieldToFile(db::Field &field, const QString &path, snapkit::clsFileAndRegProcess &kit,
                     Dialogs *dialogs, QString *error) {
    // Each failure path records the text, shows it when dialogs is given, and returns false
    // through this one lambda.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        if (dialogs)
            dialogs->inform(text);
        return false;
    };
    // The expected length is read from the field before the transfer, for the size check below.
    const qint64 expected = field.ActualSize();
    if (const snapkit::SnapkitError e = kit.BlobToFile(field, path, 8192); e)
        return fail(e.description);
    // The transfer itself skips what it cannot do; a missing or short file
    // must not pass for a finished export.
    const QFileInfo written(path);
    // The file is removed when its size differs, so a short file never stays behind after a false
    // return.
    if (!written.isFile() || written.size() != expected) {
        QFile::remove(path);
        return fail(QStringLiteral("Could not write %1.").arg(path));
    }
    return true;
}

ExportResult ExportPictures(const QList<int> &ids, const QString &folder,
                            db::Connection &connection, snapkit::clsFileAndRegProcess &kit,
                            Dialogs *dialogs) {
    ExportResult result;
    // An empty id list returns an empty result without running any query.
    if (ids.isEmpty())
        return result;
    QString dir = folder;
    // A trailing '/' is added so that exportFileName can append names directly.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');

    QStringList marks;
    QVariantList params;
    // One '?' per id: ids {3, 7} give "in (?,?)" bound to 3 and 7. Rows come back in the query's
    // order, and a repeated id matches its row only once.
    for (int id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    db::Recordset rows;
    QString error;
    if (!rows.Open(QStringLiteral("select * from pic_library where pic_ID in (%1) ")
                       .arg(marks.join(QLatin1Char(','))),
                   connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params,
                   &error)) {
        // A failed query is the only case that ends the export with nothing written.
        result.failed << error;
        if (dialogs)
            dialogs->inform(error);
        return result;
    }
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString target =
            exportFileName(dir, rows.Value(QStringLiteral("pic_Title")).toString(),
                           rows.Value(QStringLiteral("pic_FileName")).toString(),
                           [&kit](const QString &p) { return kit.FileExists(p); });
        // A null field, meaning the album has no picture column, is recorded in the else branch
        // below.
        db::Field *binary = rows.Fields(QStringLiteral("pictureBinary"));
        const QString title = rows.Value(QStringLiteral("pic_Title")).toString();
        // A picture whose bytes are missing would make an empty file that
        // passes for an export.
        if (binary && (binary->IsNull() || binary->ActualSize() <= 0)) {
            const QString text = QStringLiteral("The picture \"%1\" (picture %2) has no stored "
                                                "bytes; nothing was written for it.")
                                     .arg(title)
                                     .arg(rows.Value(QStringLiteral("pic_ID")).toLongLong());
            result.failed << text;
            if (dialogs)
                dialogs->inform(text);
            continue;
        }
        QString failure;
        // SaveFieldToFile has already shown its own failure, so the else branch only records it.
        if (binary && SaveFieldToFile(*binary, target, kit, dialogs, &failure)) {
            result.written << target;
            // pic_FileSize is the length the picture had when it was stored.
            const QVariant recorded = rows.Value(QStringLiteral("pic_FileSize"));
            const qint64 stored = binary->ActualSize();
            // Only a stored blob shorter than the recorded size is reported: a recorded 5000 with
            // 4096 stored lists the file both as written and as incomplete.
            if (!recorded.isNull() && recorded.toLongLong() > stored) {
                const QString text = QStringLiteral("%1 holds only %2 of the %3 bytes the picture "
                                                    "had when it was stored.")
                                         .arg(target)
                                         .arg(stored)
                                         .arg(recorded.toLongLong());
                result.incomplete << text;
                if (dialogs)
                    dialogs->inform(text);
            }
        } else {
            // The missing-column text is recorded in failed but is not shown through dialogs.
            result.failed << (binary ? failure
                                     : QStringLiteral("The album has no picture column."));
        }
    }
    return result;
}

} // namespace picbook
