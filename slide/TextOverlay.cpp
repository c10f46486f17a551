/*
 * Reads the text overlays of one photo from the album's pic_Text table and turns each row into a
 * TextOverlay. Both public readers share one query over a fixed column list and differ only in the
 * where clause and the key bound to its single placeholder. Each returned row passes through
 * overlayOf, which keeps a column only when it is usable.
 */
#include "TextOverlay.h"

#include "AlbumValues.h"
#include <albumstore/Connection.h>

namespace picbook::slide {

namespace {

// The columns of one overlay, in the order read below.
const QString kColumns = QStringLiteral("select txt_Name, visible, x_percent, y_percent, "
                                        "substr(fontname, 1, %1), fontsize, fontbold, "
                                        "fontitalic, fontunderline, fontstrikethru, forecolor, "
                                        "substr([Text], 1, %2) from pic_Text ")
                             .arg(kMaxFontNameRead)
                             .arg(kMaxOverlayTextRead);

// Indexes into the select list of kColumns; the order must match it column for column, or every
// field would read its neighbour's value.
enum Column {
    Name,
    Visible,
    XPercent,
    YPercent,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    FontStrikethru,
    ForeColor,
    Text
};

// Text cells that hold bytes are not text.
std::optional<QString> textOf(const QVariant &value) {
    // A null cell or a byte cell gives nullopt, so name and text then fall back to an empty
    // QString.
    if (value.isNull() || value.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return value.toString();
}

TextOverlay overlayOf(const db::Statement &row) {
    TextOverlay o;
    o.name = textOf(row.value(Name)).value_or(QString());
    o.text = textOf(row.value(Text)).value_or(QString());
    o.visible = booleanOf(row.value(Visible));
    o.xPercent = numberOf(row.value(XPercent));
    o.yPercent = numberOf(row.value(YPercent));
    // A blank name cannot name a font: it keeps the font as it was.
    if (auto name = textOf(row.value(FontName)); name && !name->trimmed().isEmpty())
        o.fontName = std::move(name);
    // A size of zero, a negative size or a size that cannot be read leaves fontSize as nullopt, so
    // the painter keeps its current size.
    if (const auto size = numberOf(row.value(FontSize)); size && *size > 0)
        o.fontSize = size;
    o.bold = booleanOf(row.value(FontBold));
    o.italic = booleanOf(row.value(FontItalic));
    o.underline = booleanOf(row.value(FontUnderline));
    o.strikeout = booleanOf(row.value(FontStrikethru));
    o.foreColor = colorOf(row.value(ForeColor));
    return o;
}

std::vector<TextOverlay> readOverlays(db::Connection &album, const QString &where,
                                      const QVariant &key) {
    std::vector<TextOverlay> out;
    // A closed connection yields an empty list, the same result as a photo with no overlays.
    if (!album.isOpen())
        return out;
    auto row = album.prepare(kColumns + where);
    // A failed prepare or bind also yields an empty list rather than an error.
    if (!row || !row->bind({key}))
        return out;
    // Reading stops at the first step that is not a row, whether the query is finished or has
    // failed, or after kMaxOverlaysRead rows, whichever comes first.
    while (out.size() < size_t(kMaxOverlaysRead) && row->step() == db::Statement::StepResult::Row)
        out.push_back(overlayOf(*row));
    return out;
}

} // namespace

std::vector<TextOverlay> readOverlaysAtPosition(db::Connection &album, qint32 position) {
    // The subquery maps a play-order position to its pic_ID, so a position with no sequence row
    // matches no overlays.
    return readOverlays(
        album,
        QStringLiteral("where pic_ID=(select pic_ID from pic_Sequance where pic_Sequance=?)"),
        position);
}

std::vector<TextOverlay> readOverlaysOfPicture(db::Connection &album, qint64 picId) {
    return readOverlays(album, QStringLiteral("where pic_ID=?"), picId);
}

} // namespace picbook::slide
