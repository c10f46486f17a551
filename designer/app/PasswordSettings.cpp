/*
 * Moves the album's edit and play passwords between the setting table and the dialog's boxes.
 * load() fills the boxes with a placeholder or a blank, mismatch() is checked before hash(),
 * hash() turns each touched pair into a verifier, and the static write() stores only those
 * columns. The boxes are the only state: hash() reads them, and write() uses only the Change it is
 * given.
 */
#include "PasswordSettings.h"

#include <albumstore/AlbumPassword.h>
#include <albumstore/Connection.h>

#include <QStringList>
#include <QVariantList>

namespace picbook::designer {

// Eight characters, shown as "********": a stored password's length is
// not told.
const QString PasswordSettings::kPlaceholder = QStringLiteral("\u2022stored\u2022");

bool PasswordSettings::load(db::Connection &album) {
    QString why;
    const std::optional<QVariant> rows =
        album.scalar(QStringLiteral("select count(*) from setting"), {}, &why);
    // A failed count and an empty table both give false; the error text in why is dropped.
    if (!rows || rows->toLongLong() == 0)
        return false;
    const auto stored = [&](const QString &column) {
        const auto value =
            album.scalar(QStringLiteral("select %1 from setting limit 1").arg(column));
        // A stored password counts only when the column is non-null and isAlbumPasswordSet accepts
        // its text.
        return value && !value->isNull() && isAlbumPasswordSet(value->toString());
    };
    const bool hasEdit = stored(QStringLiteral("Password"));
    const bool hasPlay = stored(QStringLiteral("PlayPassword"));
    // Both boxes of a pair get the same text, so an untouched pair always passes mismatch().
    for (Box &b : edit)
        b = {hasEdit ? kPlaceholder : QString(), false};
    for (Box &b : play)
        b = {hasPlay ? kPlaceholder : QString(), false};
    return true;
}

QString PasswordSettings::mismatch() const {
    if (edit[0].text != edit[1].text)
        return QStringLiteral("Edit Password not accord!");
    if (play[0].text != play[1].text)
        return QStringLiteral("Play Password not accord!");
    return {};
}

std::optional<QString> PasswordSettings::pairValue(const Box (&pair)[2]) {
    if (!pair[0].touched && !pair[1].touched)
        return std::nullopt;
    // Touching either box hands over the first box's text; the two boxes are equal once mismatch()
    // has returned empty.
    return pair[0].text;
}

PasswordSettings::Change PasswordSettings::hash() const {
    Change change;
    for (auto [pair, out] : {std::pair{&edit, &change.edit}, std::pair{&play, &change.play}}) {
        const std::optional<QString> typed = pairValue(*pair);
        if (!typed)
            continue;
        *out = hashAlbumPassword(*typed);
        // A verifier whose emptiness differs from the typed text marks the whole change as failed.
        if (out->value().isEmpty() != typed->isEmpty())
            change.failed = true;
    }
    return change;
}

bool PasswordSettings::write(db::Connection &album, const Change &change, QString *error) {
    // A failed change stops here, before the album is touched.
    if (change.failed) {
        if (error)
            *error = QStringLiteral("The password could not be stored: out of memory.");
        return false;
    }
    QStringList sets;
    QVariantList values;
    if (change.edit) {
        sets << QStringLiteral("Password=?");
        values << *change.edit;
    }
    if (change.play) {
        sets << QStringLiteral("PlayPassword=?");
        values << *change.play;
    }
    const std::optional<QVariant> rows =
        album.scalar(QStringLiteral("select count(*) from setting"), {}, error);
    if (!rows)
        return false;
    // An update of an empty table would match no row and still succeed, so the missing row is
    // reported here instead.
    if (rows->toLongLong() == 0) {
        if (error)
            *error = QStringLiteral("Error");
        return false;
    }
    // With nothing changed the result is true, but only after the row check above has passed.
    if (sets.isEmpty())
        return true;
    // The update has no where clause, so every setting row gets the values.
    return album.execute(QStringLiteral("update setting set ") + sets.join(QStringLiteral(", ")),
                         values, error);
}

} // namespace picbook::designer
