#pragma once

#include <designer/app/PhotoDesign.h>
#include <designer/app/designer_export.h>

#include <QFont>
#include <QString>
#include <QStringList>

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// What the overlay dialog edits: one overlay's name, text and look, and the
// names of the photo's other overlays for the duplicate check.
struct DESIGNER_EXPORT OverlayEdit {
    QString name;
    QString text;
    OverlayLook look;
    QStringList otherNames; // entries may be empty

    // The font the look names (family, points, styles); a blank name leaves
    // the default family.
    [[nodiscard]] QFont font() const;
    // Takes family, size and styles from a font chosen in the font dialog;
    // the size is held to 6..80 points.
    void takeFont(const QFont &chosen);
    // The caption of the "apply to all" check box, which follows the name.
    [[nodiscard]] static QString applyToAllCaption(const QString &name);
    // The look as stored: the size a whole number (halves to even).
    [[nodiscard]] OverlayLook storedLook() const;
};

// "Apply it to all": in one statement, every overlay of the album named
// `name` (compared as the database compares names, ignoring case) gets the
// look; texts and positions stay. On failure nothing has changed and *error
// says why.
DESIGNER_EXPORT bool applyLookToAll(db::Connection &album, const QString &name,
                                    const OverlayLook &look, QString *error = nullptr);

} // namespace picbook::designer
