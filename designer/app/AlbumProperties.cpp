/*
 * Holds the album-properties values (background colour, title, seconds per photo and the list of
 * sounds) read from an album database, edited in memory and written back in one go. load fills
 * them from the setting table's first row and the sound table; addSound and removeSound change
 * only the in-memory list. save runs inside a savepoint that updates the setting row, deletes
 * sounds no longer listed and stores each newly added file as a blob, so a failure leaves the
 * album as it was.
 */
#include "AlbumProperties.h"

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <albumstore/Savepoint.h>
#include <slide/AlbumValues.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace picbook::designer {

namespace {

// Packs red into the low byte and blue into the third: rgb(255, 0, 0) is 0x0000FF and rgb(0, 0,
// 255) is 0xFF0000.
constexpr quint32 rgb(quint32 r, quint32 g, quint32 b) {
    return r | (g << 8) | (b << 16);
}

// Sets *error only when error is non-null and always returns false, so callers can return
// fail(...) directly.
bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

// One added file into the sound table; the caller's savepoint undoes a failure.
bool storeSound(db::Recordset &adder, const QString &path, snapkit::clsFileAndRegProcess &kit,
                QString *error) {
    const QFileInfo before(path);
    if (!before.isFile())
        return fail(error, QStringLiteral("%1: File not found").arg(path));
    // Size before copying, compared with the stored size below.
    const qint64 expected = before.size();
    QString why;
    if (!adder.AddNew(&why) || !adder.SetValue(QStringLiteral("FileName"), before.fileName(), &why))
        return fail(error, why);
    db::Field *bytes = adder.Fields(QStringLiteral("sound"));
    if (!bytes)
        return fail(error, QStringLiteral("The album has no sound column."));
    if (const snapkit::SnapkitError e = kit.FileToBlob(*bytes, path, 8192); e)
        return fail(error, QStringLiteral("%1: %2").arg(path, e.description));
    // A file that shrinks, vanishes or cannot be read while it is copied
    // would be stored cut short: refuse it instead.
    if (bytes->ActualSize() != expected)
        return fail(error, QStringLiteral("%1 could not be read completely (%2 of %3 bytes).")
                               .arg(path)
                               .arg(bytes->ActualSize())
                               .arg(expected));
    if (!adder.Update(&why))
        return fail(error, why);
    return true;
}

} // namespace

const std::array<quint32, 16> AlbumProperties::kSwatches = {
    rgb(255, 255, 255), rgb(255, 255, 0), rgb(255, 0, 255), rgb(255, 0, 0),
    rgb(0, 255, 255),   rgb(0, 255, 0),   rgb(0, 0, 255),   rgb(128, 128, 128),
    rgb(192, 192, 192), rgb(128, 128, 0), rgb(128, 0, 128), rgb(128, 0, 0),
    rgb(0, 128, 128),   rgb(0, 128, 0),   rgb(0, 0, 128),   rgb(0, 0, 0),
};

bool AlbumProperties::load(db::Connection &album, QString *error) {
    QString why;
    {
        db::Recordset setting;
        if (!setting.Open(QStringLiteral("select * from setting"), album,
                          db::CursorType::ForwardOnly, db::LockType::ReadOnly, {}, &why))
            return fail(error, why);
        // With no setting row the colour, title and seconds keep their values and save skips the
        // update.
        m_hasSettingRow = !setting.Eof();
        if (m_hasSettingRow) {
            color = slide::colorOf(setting.Value(QStringLiteral("BackgroundColor"))).value_or(0);
            const QVariant t = setting.Value(QStringLiteral("Title"));
            title = t.isNull() ? QString() : t.toString();
            const QVariant s = setting.Value(QStringLiteral("PhotoRemainSecond"));
            // A null seconds value becomes the string "30", not a number.
            seconds = s.isNull() ? QVariant(QStringLiteral("30")) : s;
        }
    }
    // Cleared only once the setting query succeeded; a failed MoveNext leaves the rows read so
    // far.
    sounds.clear();
    db::Recordset rows;
    if (!rows.Open(QStringLiteral("select sound_ID, FileName from sound order by sound_id "), album,
                   db::CursorType::ForwardOnly, db::LockType::ReadOnly, {}, &why))
        return fail(error, why);
    while (!rows.Eof()) {
        const QVariant name = rows.Value(QStringLiteral("FileName"));
        sounds.push_back({rows.Value(QStringLiteral("sound_ID")).toLongLong(),
                          name.isNull() ? QString() : name.toString()});
        if (!rows.MoveNext(&why))
            return fail(error, why);
    }
    return true;
}

void AlbumProperties::addSound(const QString &path) {
    // Id 0 marks a sound not yet stored, with path as its text; save stores it only if the path is
    // absolute.
    sounds.push_back({0, path});
}

void AlbumProperties::removeSound(int index) {
    // An out-of-range index is ignored.
    if (index >= 0 && index < int(sounds.size()))
        sounds.erase(sounds.begin() + index);
}

bool AlbumProperties::save(db::Connection &album, snapkit::clsFileAndRegProcess &kit,
                           QString *error) {
    QString why;
    // Each early return below leaves it unreleased.
    db::Savepoint all(album, &why);
    if (!all.isActive())
        return fail(error, why);
    if (m_hasSettingRow &&
        !album.execute(QStringLiteral("update setting set BackgroundColor=?, Title=?, "
                                      "PhotoRemainSecond=?"),
                       {qint64(color), title, seconds}, &why))
        return fail(error, why);

    QVariantList kept;
    QStringList marks;
    for (const Sound &s : sounds)
        if (s.id != 0) {
            kept << s.id;
            marks << QStringLiteral("?");
        }
    // Sounds with an id are kept, all others deleted: ids 3 and 7 give "not in (?,?)" bound to 3
    // and 7, and no kept ids delete every row.
    const QString remove = kept.isEmpty()
                               ? QStringLiteral("delete from sound")
                               : QStringLiteral("delete from sound where sound_ID not in (%1)")
                                     .arg(marks.join(QLatin1Char(',')));
    if (!album.execute(remove, kept, &why))
        return fail(error, why);

    bool adding = false;
    // Checked first so the insert cursor is opened only when there is a file to add.
    for (const Sound &s : sounds)
        adding = adding || (s.id == 0 && QDir::isAbsolutePath(s.text));
    if (adding) {
        db::Recordset adder;
        // Opened with a filter on sound_ID=0 as a dynamic, optimistic cursor, used here only to
        // add rows.
        if (!adder.Open(QStringLiteral("select * from sound where sound_ID=0"), album,
                        db::CursorType::Dynamic, db::LockType::Optimistic, {}, &why))
            return fail(error, why);
        for (const Sound &s : sounds) {
            // Only files added in this dialog, named by a full path, go in.
            if (s.id != 0 || !QDir::isAbsolutePath(s.text))
                continue;
            if (!storeSound(adder, s.text, kit, error)) {
                adder.CancelUpdate();
                return false; // the savepoint rolls everything back
            }
            // Requeried after each stored row, before the next AddNew.
            if (!adder.Requery(&why))
                return fail(error, why);
        }
    }
    // Only this release keeps the changes.
    if (!all.release(&why))
        return fail(error, why);
    return true;
}

} // namespace picbook::designer
