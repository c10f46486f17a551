/*
 * Builds one slide from the open album: LoadSlidePicture finds the first play-order row at or
 * above n and hands its picture binary to the component, which loads it into m_target (picLoadNew
 * from construction). ComposeSlide then erases picProcess, sets the album background colour and
 * paints whatever m_target holds, fitted into either the album's view rectangle or the whole
 * surface. DrawTexts prints the visible text overlays of a play-order number over that.
 * LoadSlidePicture must therefore run before ComposeSlide, and DrawTexts after it, since
 * ComposeSlide erases picProcess.
 */
#include "SlideComposer.h"

#include "AlbumValues.h"
#include "SlideGeometry.h"
#include "Surface.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <clsFileAndRegProcess.h>

#include <QStringList>
#include <cmath>

namespace picbook::player {

namespace {

// Gaps in the play order are passed over: with rows at 1 and 4, n = 2 gives the picture at 4.
const QString kFirstAtOrAbove = QStringLiteral(
    "select pic_id from pic_Sequance where pic_sequance>=? order by pic_Sequance limit 1");
const QString kPictureBinary =
    QStringLiteral("select pictureBinary from pic_Library where pic_id=?");
// Read as four numbers; a missing row or a column that is not a number leaves nullopt, which is
// handed on to viewRect.
const QString kViewRect =
    QStringLiteral("select X_percent, Y_percent, W_percent, H_percent from setting limit 1");
const QString kBackColor = QStringLiteral("select backgroundcolor from setting limit 1");
// The columns of one overlay, in the order read below. Texts of any length
// may come with an album; more than a screenful is never read into memory.
const QString kTexts = QStringLiteral(
    "select visible, x_percent, y_percent, substr(fontname, 1, 256), fontsize, fontbold, "
    "fontitalic, fontunderline, fontstrikethru, forecolor, substr([Text], 1, 65536) from pic_Text "
    "where pic_ID=(select pic_ID from pic_Sequance where pic_Sequance=?)");

// Column indices into the select list of kTexts; the two must change together or every read below
// takes the wrong column.
enum TextColumn {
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

// One overlay row's font columns onto the surface's font; a null (or
// unusable) column keeps what the font had.
void applyFont(QFont &font, const db::Statement &row) {
    // A name stored as a blob, or one that is blank after trimming, does not replace the family.
    const QVariant name = row.value(FontName);
    if (!name.isNull() && name.typeId() != QMetaType::QByteArray &&
        !name.toString().trimmed().isEmpty())
        font.setFamily(name.toString());
    // Zero or negative sizes are ignored; larger ones are capped at kMaxFontPoints.
    if (const auto size = numberOf(row.value(FontSize)); size && *size > 0)
        font.setPointSizeF(std::min(*size, SlideComposer::kMaxFontPoints));
    // booleanOf gives nullopt for a null or unusable value, which leaves that style as the font
    // had it.
    if (const auto b = booleanOf(row.value(FontBold)))
        font.setBold(*b);
    if (const auto b = booleanOf(row.value(FontItalic)))
        font.setItalic(*b);
    if (const auto b = booleanOf(row.value(FontUnderline)))
        font.setUnderline(*b);
    if (const auto b = booleanOf(row.value(FontStrikethru)))
        font.setStrikeOut(*b);
}

} // namespace

SlideComposer::SlideComposer(db::Connection &album, snapkit::clsFileAndRegProcess &component,
                             Surface &picLoadNew, Surface &picProcess)
    : m_album(album), m_component(component), m_picLoadNew(picLoadNew), m_picProcess(picProcess),
      m_target(picLoadNew) {}

// Returns false and leaves the loaded picture untouched when the album is closed, no play-order
// number at or above n exists, the picture row is missing or the column is not found; only after
// all these lookups succeed is the target emptied and refilled.
bool SlideComposer::LoadSlidePicture(qint32 n, bool stretch) {
    if (!m_album.isOpen())
        return false;
    QVariant picId;
    {
        // The statement lives only in this block, so it is finished before the picture query
        // opens.
        auto statement = m_album.prepare(kFirstAtOrAbove);
        if (!statement || !statement->bind({n}) ||
            statement->step() != db::Statement::StepResult::Row)
            return false;
        picId = statement->value(0);
    }
    db::Recordset picture;
    if (!picture.Open(kPictureBinary, m_album, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                      {picId}) ||
        picture.Eof())
        return false;
    db::Field *field = picture.Fields(QStringLiteral("pictureBinary"));
    if (!field)
        return false;
    // Emptied first so nothing of the previous slide stays in the target.
    emptyLoaded();
    // The placement is stored on the target before the load, from the same rectangle that
    // ComposeSlide computes.
    m_target.setShownIn(targetRect(stretch), stretch);
    m_component.LoadPictureFromField(*field, m_target);
    return true;
}

void SlideComposer::emptyLoaded() {
    m_target.clearPicture();
}

// With a closed album, no settings row or a failed statement, four nullopts go to viewRect, which
// decides the rectangle within picProcess's size.
QRect SlideComposer::albumViewRect() {
    std::optional<double> p[4];
    if (m_album.isOpen()) {
        auto statement = m_album.prepare(kViewRect);
        if (statement && statement->step() == db::Statement::StepResult::Row)
            for (int i = 0; i < 4; ++i)
                p[i] = numberOf(statement->value(i));
    }
    return viewRect(p[0], p[1], p[2], p[3], m_picProcess.geometry().size());
}

QRect SlideComposer::targetRect(bool stretch) {
    // Stretch takes the whole picProcess area from (0, 0); otherwise the album's view rectangle is
    // queried afresh on every call.
    return stretch ? QRect(QPoint(0, 0), m_picProcess.geometry().size()) : albumViewRect();
}

// nullopt with a closed album, no settings row, or a value that colorOf does not accept.
std::optional<quint32> SlideComposer::albumBackColor() {
    if (!m_album.isOpen())
        return std::nullopt;
    auto statement = m_album.prepare(kBackColor);
    if (!statement || statement->step() != db::Statement::StepResult::Row)
        return std::nullopt;
    return colorOf(statement->value(0));
}

void SlideComposer::ComposeSlide(bool stretch) {
    const QRect rect = targetRect(stretch);
    m_picProcess.clearPicture();
    // A null colour keeps the previous one; the slide is erased either way,
    // so nothing of the previous slide shows through.
    if (const auto color = albumBackColor())
        m_picProcess.setBackColor(*color);
    else
        m_picProcess.clear();
    // Fitted into the same rectangle as the load used; enlargement is allowed only when
    // stretching.
    PaintFitted(m_target.picture(), m_target.storedSize(), m_picProcess, rect, stretch);
}

void SlideComposer::PaintFitted(const QImage &source, QSize sourceSize, Surface &target,
                                const QRect &rect, bool enlarge) {
    if (source.isNull())
        return;
    // An invalid sourceSize falls back to the image's own pixel size; when fitRect gives nullopt
    // nothing is painted.
    const QSize geometrySize = sourceSize.isValid() ? sourceSize : source.size();
    if (const auto placed = fitRect(geometrySize, rect, enlarge))
        target.paintPicture(source, *placed);
}

// Position, font and colour are set on picProcess and kept there, so a row with a null font or
// colour column takes the previous row's setting.
void SlideComposer::DrawTexts(qint32 n) {
    if (!m_album.isOpen())
        return;
    auto row = m_album.prepare(kTexts);
    if (!row || !row->bind({n}))
        return;
    const int width = m_picProcess.width();
    const int height = m_picProcess.height();
    while (row->step() == db::Statement::StepResult::Row) {
        if (!booleanOf(row->value(Visible)).value_or(false))
            continue;
        const double xp = numberOf(row->value(XPercent)).value_or(0.0);
        const double yp = numberOf(row->value(YPercent)).value_or(0.0);
        // Rows placed beyond kMaxTextPercent in either direction are skipped entirely, font and
        // colour included.
        if (std::fabs(xp) > kMaxTextPercent || std::fabs(yp) > kMaxTextPercent)
            continue;
        // x is the left margin that every line of this row returns to.
        const int x = percentOf(xp, width);
        const int y = percentOf(yp, height);
        m_picProcess.setCurrentPos(x, y);
        applyFont(m_picProcess.fontRef(), *row);
        if (const auto color = colorOf(row->value(ForeColor)))
            m_picProcess.setForeColor(*color);

        const QVariant text = row->value(Text);
        // The font and colour are already applied even when the text is skipped, so they carry
        // over to the next row.
        if (text.isNull() || text.typeId() == QMetaType::QByteArray)
            continue;
        // Lines are split on CR LF only; a lone LF stays inside a line.
        const QStringList lines = text.toString().split(QStringLiteral("\r\n"));
        for (const QString &line : lines) {
            // Lines below the slide cannot be seen: stop instead of laying
            // out an arbitrarily long text.
            if (m_picProcess.currentY() > height)
                break;
            // Each line is cut to kMaxLineLength characters; print moves currentY down, and the
            // next line starts again at x.
            m_picProcess.print(line.left(kMaxLineLength));
            m_picProcess.setCurrentPos(x, m_picProcess.currentY());
        }
    }
}

} // namespace picbook::player
