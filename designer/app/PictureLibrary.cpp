/*
 * Carries out the picture library's commands on the album connection. Every check and question
 * comes before anything is written. Each change then runs inside a db::Savepoint that is released
 * on success and rolled back on the first failure, and the failure's text is shown through tell.
 * Checked ids are bound into an "in (?,?,...)" list built by placeholders. Import and export hand
 * over to the album store's operations.
 */
#include "PictureLibrary.h"

#include <albumstore/Connection.h>
#include <albumstore/Savepoint.h>
#include <albumstore/SqlValue.h>
#include <albumstore/ops/PlayOrder.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFileInfo>

namespace picbook::designer {

namespace {

const QString kNothingChecked = QStringLiteral("No selected picture!");

// "(?,?,?)" and the ids to bind to it.
QString placeholders(const QList<qint64> &ids, QVariantList *params) {
    // One mark per id, and the ids are appended to params in the same order. For example, ids 4
    // and 9 give "(?,?)" and params gain 4 and 9. Each caller returns early on an empty list,
    // which would give "()".
    QStringList marks;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        *params << id;
    }
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString textOf(const QVariant &value) {
    // Null and byte-array values read as an empty string; any other value goes through toString.
    return value.isNull() || value.typeId() == QMetaType::QByteArray ? QString() : value.toString();
}

} // namespace

// Description and pattern pairs, separated by '|'; askImportFiles offers them with selectedFilter
// 2.
const QString PictureLibrary::kImportFilter = QStringLiteral(
    "All Files|*.*|JPEG or GIF Files(*.jpg; *.gif)|*.jpg;*.gif|Bitmaps Files(*.bmp)|*.bmp|"
    "ICO or Cur Files|*.ico;*.cur");

PictureLibrary::PictureLibrary(db::Connection &album, Dialogs &dialogs,
                               snapkit::clsFileAndRegProcess &kit)
    : m_album(album), m_dialogs(dialogs), m_kit(kit) {}

void PictureLibrary::tell(const QString &text) {
    m_dialogs.inform(text);
}

PictureLibrary::Outcome PictureLibrary::deletePictures(const QList<qint64> &checked) {
    if (checked.isEmpty()) {
        tell(kNothingChecked);
        return Outcome::NothingChecked;
    }
    QVariantList params;
    const QString list = placeholders(checked, &params);
    QString error;
    // Counts how many of the checked ids stand in pic_Sequance. A query that fails yields no
    // value; its error is shown and the result is Failed.
    const auto inAlbum =
        m_album.scalar(QStringLiteral("select count(*) from pic_Sequance where pic_ID in ") + list,
                       params, &error);
    if (!inAlbum) {
        tell(error);
        return Outcome::Failed;
    }
    // A single checked picture in the play order refuses the whole delete before the question is
    // asked, so nothing is removed.
    if (inAlbum->toLongLong() > 0) {
        tell(QStringLiteral("The picture has been added in album, it can not be deleted!"));
        return Outcome::Refused;
    }
    // No is the default answer, and anything but Yes ends as Declined.
    const MsgResult answer =
        m_dialogs.message({QStringLiteral("Are you sure to delete the pictures from library?"),
                           QString(), MsgButtons::YesNo, MsgIcon::Exclamation, MsgResult::No});
    if (answer != MsgResult::Yes)
        return Outcome::Declined;
    // The picture and its overlays go together or not at all.
    db::Savepoint all(m_album, &error);
    // The conditions short-circuit: the first step that fails skips the rest, and its error is the
    // one shown. Release is what makes both deletes last.
    if (!all.isActive() ||
        !m_album.execute(QStringLiteral("delete from pic_Library where pic_ID in ") + list, params,
                         &error) ||
        !m_album.execute(QStringLiteral("delete from pic_Text where pic_ID in ") + list, params,
                         &error) ||
        !all.release(&error)) {
        all.rollback();
        tell(error);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

PictureLibrary::Outcome PictureLibrary::addToAlbum(const QList<qint64> &checked) {
    if (checked.isEmpty()) {
        tell(kNothingChecked);
        return Outcome::NothingChecked;
    }
    QString error;
    // All checked pictures join the album, or none does.
    db::Savepoint all(m_album, &error);
    // ok starts as whether the savepoint opened. The loop stops at the first append that fails,
    // and that append's error is the one shown.
    bool ok = all.isActive();
    for (qint64 id : checked) {
        if (!ok)
            break;
        ok = AppendToPlayOrder(int(id), -1, m_album, nullptr, &error);
    }
    if (!ok || !all.release(&error)) {
        all.rollback();
        tell(error);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

std::optional<PictureInformation> PictureLibrary::information(qint64 picId) {
    auto row = m_album.prepare(QStringLiteral(
        "select pic_Title, pic_Date, pic_Description from pic_Library where pic_ID=?"));
    // nullopt also when the statement cannot be prepared or bound, not only when no row is found.
    if (!row || !row->bind({picId}) || row->step() != db::Statement::StepResult::Row)
        return std::nullopt;
    PictureInformation info;
    info.title = textOf(row->value(0));
    // The date is taken only when the stored value converts to a QDateTime; otherwise info.date
    // stays invalid.
    const QVariant date = db::dateTimeFromStored(row->value(1));
    if (date.typeId() == QMetaType::QDateTime)
        info.date = date.toDateTime();
    info.description = textOf(row->value(2));
    return info;
}

bool PictureLibrary::writeInformation(qint64 picId, const PictureInformation &info) {
    QString error;
    // An invalid date is written as null into pic_Library, and as empty text into the "Date"
    // overlay.
    const QVariant date = info.date.isValid() ? QVariant(info.date) : QVariant();
    const QString dateText =
        info.date.isValid() ? info.date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    static const QString overlay =
        QStringLiteral("update pic_Text set [Text]=? where pic_ID=? and txt_Name=?");
    // The picture's columns and the three overlays that mirror them change
    // together.
    db::Savepoint all(m_album, &error);
    // The three overlay updates reuse one statement text and find their row by pic_ID and
    // txt_Name.
    const bool ok =
        all.isActive() &&
        m_album.execute(QStringLiteral("update pic_Library set pic_Description=?, pic_Title=?, "
                                       "pic_Date=? where pic_ID=?"),
                        {info.description, info.title, date, picId}, &error) &&
        m_album.execute(overlay, {info.description, picId, QStringLiteral("Description")},
                        &error) &&
        m_album.execute(overlay, {info.title, picId, QStringLiteral("Title")}, &error) &&
        m_album.execute(overlay, {dateText, picId, QStringLiteral("Date")}, &error) &&
        all.release(&error);
    if (!ok) {
        all.rollback();
        tell(error);
    }
    return ok;
}

QStringList PictureLibrary::askImportFiles(const QString &startFolder) {
    FileDialogRequest request;
    request.title = QStringLiteral("Import picture file");
    request.filter = kImportFilter;
    request.selectedFilter = 2;
    request.directory = startFolder;
    request.multiSelect = true;
    QStringList files;
    // Blank paths from the dialog are dropped.
    for (const QString &path : m_dialogs.openFiles(request))
        if (!path.trimmed().isEmpty())
            files << path;
    return files;
}

ImportResult PictureLibrary::importFiles(const QStringList &paths, const ProgressCallback &progress,
                                         const CancelCheck &cancelled) {
    return ImportPictureFiles(paths, m_album, m_kit, &m_dialogs, progress, cancelled);
}

PictureLibrary::Outcome PictureLibrary::exportPictures(const QList<qint64> &checked,
                                                       const QString &proposedFolder,
                                                       ExportResult *written) {
    if (checked.isEmpty()) {
        tell(kNothingChecked);
        return Outcome::NothingChecked;
    }
    const std::optional<QString> chosen =
        m_dialogs.chooseDirectory(QStringLiteral("Please Select Directory"), proposedFolder);
    // A cancelled chooser or a blank folder ends as Declined, with no message.
    if (!chosen || chosen->trimmed().isEmpty())
        return Outcome::Declined;
    if (!QFileInfo(*chosen).isDir()) {
        tell(QStringLiteral("Path not found: %1").arg(*chosen));
        return Outcome::Failed;
    }
    QList<int> ids;
    // ExportPictures takes int ids, so each id is narrowed.
    for (qint64 id : checked)
        ids << int(id);
    ExportResult result = ExportPictures(ids, *chosen, m_album, m_kit, &m_dialogs);
    if (written)
        *written = result;
    // Failed only when nothing was written and at least one picture failed. A partial export
    // counts as Done, and so does a result with both lists empty.
    return result.written.isEmpty() && !result.failed.isEmpty() ? Outcome::Failed : Outcome::Done;
}

} // namespace picbook::designer
