/*
 * Converts between the overlay dialog's look and a QFont, builds the apply-to-all caption, and
 * writes one look to every overlay of the album that has the same name. font() and takeFont() form
 * a round trip through the font dialog, and storedLook() rounds the size before it is written.
 */
#include "OverlayEdit.h"

#include "OverlayRules.h"

#include <albumstore/Connection.h>

namespace picbook::designer {

QFont OverlayEdit::font() const {
    QFont f;
    if (!look.fontName.trimmed().isEmpty())
        f.setFamily(look.fontName);
    // Only a positive size is applied, and it is capped at 1000 points; zero or a negative size
    // keeps QFont's default size.
    if (look.fontSize > 0)
        f.setPointSizeF(std::min(look.fontSize, 1000.0));
    f.setBold(look.bold);
    f.setItalic(look.italic);
    f.setUnderline(look.underline);
    f.setStrikeOut(look.strikeout);
    return f;
}

void OverlayEdit::takeFont(const QFont &chosen) {
    look.fontName = chosen.family();
    // A font sized in pixels reports a pointSizeF() of -1, so the current size is kept and then
    // clamped like any chosen size.
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : look.fontSize;
    look.fontSize = std::clamp(points, double(kMinFontPoints), double(kMaxFontPoints));
    look.bold = chosen.bold();
    look.italic = chosen.italic();
    look.underline = chosen.underline();
    look.strikeout = chosen.strikeOut();
}

QString OverlayEdit::applyToAllCaption(const QString &name) {
    return QStringLiteral("Apply it to all '") + name + QStringLiteral("'(Can not undo)");
}

OverlayLook OverlayEdit::storedLook() const {
    OverlayLook stored = look;
    // No dialog limit applies here, so 10.5 stores as 10 and 100.7 as 101.
    stored.fontSize = storedFontSize(look.fontSize, false);
    return stored;
}

bool applyLookToAll(db::Connection &album, const QString &name, const OverlayLook &look,
                    QString *error) {
    // fontSize is bound exactly as the look holds it, and foreColor is bound as qint64;
    // storedLook() gives the rounded form.
    return album.execute(
        QStringLiteral("update pic_Text set Visible=?, FontName=?, FontSize=?, FontBold=?, "
                       "FontItalic=?, FontUnderLine=?, FontStrikethru=?, ForeColor=? "
                       "where txt_Name=?"),
        {look.visible, look.fontName, look.fontSize, look.bold, look.italic, look.underline,
         look.strikeout, qint64(look.foreColor), name},
        error);
}

} // namespace picbook::designer
