/*
 * Loads one photo's text overlays and the album's view rectangle into editable boxes, maps them
 * between percentages and twips for the design surface, and writes every box back inside one
 * savepoint. load() must run before any box or geometry call. The boxes in m_boxes are the shared
 * state: addText(), moveBox(), updateBox() and deleteBox() change them, and save() and overlays()
 * read them. When saved, boxes named Title, Description or Date also write their text into the
 * picture's own columns.
 */
#include "PhotoDesign.h"

#include "OverlayRules.h"

#include <albumstore/Connection.h>
#include <albumstore/Savepoint.h>
#include <platform/Dialogs.h>
#include <slide/AlbumValues.h>

#include <algorithm>
#include <cmath>

namespace picbook::designer {

namespace {

const QString kSetting = QStringLiteral(
    "select backgroundcolor, X_percent, Y_percent, W_percent, H_percent from setting limit 1");
const QString kOverlays = QStringLiteral(
    "select txt_Name, [Text], X_percent, Y_percent, FontName, FontSize, FontBold, FontItalic, "
    "FontUnderLine, FontStrikethru, ForeColor, Visible from pic_Text where pic_ID=?");
const QString kCountOverlays = QStringLiteral("select count(*) from pic_Text where pic_ID=?");
const QString kDeleteOverlays = QStringLiteral("delete from pic_Text where pic_ID=?");
const QString kInsertOverlay = QStringLiteral(
    "insert into pic_Text (pic_ID, txt_Name, [Text], X_percent, Y_percent, FontName, FontSize, "
    "FontBold, FontItalic, FontUnderLine, FontStrikethru, ForeColor, Visible) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QString textOf(const QVariant &value) {
    return value.isNull() ? QString() : value.toString();
}

double clampedPercent(const std::optional<double> &percent) {
    // The player's reading: missing counts as 0, the rest is held to 0..100.
    return std::clamp(percent.value_or(0.0), 0.0, 100.0);
}

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

// A non-positive twips-per-pixel falls back to 15.
PhotoDesign::PhotoDesign(QSize screenPixels, double twipsPerPixel)
    : m_screen(screenPixels), m_twipsPerPixel(twipsPerPixel > 0 ? twipsPerPixel : 15.0) {}

bool PhotoDesign::load(db::Connection &album, qint64 picId, QString *error) {
    // All state is reset before any check, so a failed load leaves an empty design tied to picId.
    m_picId = picId;
    m_boxes.clear();
    m_backColor = 0;
    m_view = {};
    if (!album.isOpen())
        return fail(error, QStringLiteral("No album is open."));
    {
        auto row = album.prepare(kSetting, error);
        if (!row)
            return false;
        // With no setting row the background stays 0 and the four view values stay empty, which
        // clampedPercent reads as 0.
        if (row->step(error) == db::Statement::StepResult::Row) {
            m_backColor = slide::colorOf(row->value(0)).value_or(0);
            // Columns 1 to 4 are the X, Y, W and H percentages, kept in that order in m_view.
            for (int i = 0; i < 4; ++i)
                m_view[size_t(i)] = slide::numberOf(row->value(i + 1));
        }
    }
    // Every overlay becomes a box and OK writes all of them back, so none may
    // be left out: a photo with more than can sensibly be edited is refused.
    const auto total = album.scalar(kCountOverlays, {picId}, error);
    if (!total)
        return false;
    if (total->toLongLong() > slide::kMaxOverlaysRead)
        return fail(error, QStringLiteral("This photo has too many texts to edit (more than %1).")
                               .arg(slide::kMaxOverlaysRead));

    auto row = album.prepare(kOverlays, error);
    if (!row || !row->bind({picId}, error))
        return false;
    db::Statement::StepResult step;
    while ((step = row->step(error)) == db::Statement::StepResult::Row) {
        OverlayBox box;
        box.name = textOf(row->value(0));
        box.text = textOf(row->value(1));
        // Date text is normalised here, so an ISO date in the album becomes month first and passes
        // readOverlayDate in save().
        if (box.name.trimmed().compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
            box.text = overlayDateText(box.text);
        box.xPercent = slide::numberOf(row->value(2)).value_or(0.0);
        box.yPercent = slide::numberOf(row->value(3)).value_or(0.0);
        box.look.fontName = textOf(row->value(4));
        // A missing or non-positive size leaves OverlayLook's default size in place.
        if (const auto size = slide::numberOf(row->value(5)); size && *size > 0)
            box.look.fontSize = *size;
        box.look.bold = slide::booleanOf(row->value(6)).value_or(false);
        box.look.italic = slide::booleanOf(row->value(7)).value_or(false);
        box.look.underline = slide::booleanOf(row->value(8)).value_or(false);
        box.look.strikeout = slide::booleanOf(row->value(9)).value_or(false);
        box.look.foreColor = slide::colorOf(row->value(10)).value_or(0);
        // A NULL or unreadable Visible value reads as hidden.
        box.look.visible = slide::booleanOf(row->value(11)).value_or(false);
        m_boxes.push_back(std::move(box));
    }
    // A step error ends the loop, the boxes already read are kept, and the result is then false.
    return step == db::Statement::StepResult::Done;
}

QRectF PhotoDesign::viewRectTwips() const {
    // Each percentage is of the working area: X and W scale kWorkWidth, Y and H scale kWorkHeight,
    // so a width of 50 is half of kWorkWidth.
    return {clampedPercent(m_view[0]) * kWorkWidth / 100.0,
            clampedPercent(m_view[1]) * kWorkHeight / 100.0,
            clampedPercent(m_view[2]) * kWorkWidth / 100.0,
            clampedPercent(m_view[3]) * kWorkHeight / 100.0};
}

std::optional<QRectF> PhotoDesign::photoRectTwips(QSize photoPixels) const {
    const QRectF view = viewRectTwips();
    // The photo size in twips: 800 x 600 pixels at 15 twips per pixel gives 12000 x 9000.
    const double sw = std::nearbyint(photoPixels.width() * m_twipsPerPixel);
    const double sh = std::nearbyint(photoPixels.height() * m_twipsPerPixel);
    if (sw <= 0 || sh <= 0 || view.width() <= 0 || view.height() <= 0 || m_screen.isEmpty())
        return std::nullopt;
    // How many times the screen is larger than the model.
    const double a = m_screen.width() * m_twipsPerPixel / kWorkWidth;
    // The larger shrink ratio makes both sides fit the view: in a 6000 x 6000 view, r = max(2,
    // 1.5) = 2, which gives 6000 x 4500.
    double r = std::max(sw / view.width(), sh / view.height());
    // The ratio never falls below a, which caps how large a small photo is drawn; if a were 3, the
    // example above would give 4000 x 3000.
    if (r / a < 1.0)
        r = a;
    const double w = std::nearbyint(sw / r);
    const double h = std::nearbyint(sh / r);
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // The photo is centred in the view: 6000 x 4500 in a view 6000 high sits 750 twips below the
    // view's top.
    return QRectF(view.left() + std::nearbyint((view.width() - w) / 2.0),
                  view.top() + std::nearbyint((view.height() - h) / 2.0), w, h);
}

QPointF PhotoDesign::boxTopLeftTwips(int i) const {
    const OverlayBox &b = box(i);
    // The box's stored percentages are used as they are, without clampedPercent.
    return {b.xPercent * kWorkWidth / 100.0, b.yPercent * kWorkHeight / 100.0};
}

void PhotoDesign::moveBox(int i, QPointF topLeft) {
    OverlayBox &b = m_boxes.at(size_t(i));
    // This is the inverse of boxTopLeftTwips, and the position is not limited to 0..100 percent.
    b.xPercent = topLeft.x() * 100.0 / kWorkWidth;
    b.yPercent = topLeft.y() * 100.0 / kWorkHeight;
}

void PhotoDesign::updateBox(int i, const QString &name, const QString &text,
                            const OverlayLook &look) {
    // at() throws std::out_of_range on a bad index.
    OverlayBox &b = m_boxes.at(size_t(i));
    b.name = name;
    b.text = text;
    b.look = look;
}

// The given box's slot is left empty and the other names are trimmed, so indexes stay aligned with
// the boxes; -1 keeps every name.
QStringList PhotoDesign::namesBut(int i) const {
    QStringList names;
    for (int k = 0; k < count(); ++k)
        names << (k == i ? QString() : box(k).name.trimmed());
    return names;
}

int PhotoDesign::addText() {
    OverlayBox b;
    // The new name is NoName with one more than the largest existing number, e.g. NoName3 after
    // NoName2.
    b.name = QStringLiteral("NoName%1").arg(nextNoNameNumber(namesBut(-1)));
    b.xPercent = 50;
    b.yPercent = 50;
    // The new box is visible and centred, and keeps the default look otherwise.
    b.look.visible = true;
    m_boxes.push_back(std::move(b));
    return count() - 1;
}

bool PhotoDesign::deleteBox(int i, Dialogs &dialogs) {
    if (i < 0 || i >= count())
        return false;
    // Title and Description are refused before any question is asked, and the user is told they
    // can be hidden instead.
    if (isUndeletableName(box(i).name)) {
        dialogs.inform(kCannotDelete);
        return false;
    }
    // No is the default answer, so only an explicit Yes deletes the box.
    if (dialogs.message({QStringLiteral("Are you sure to delete the text? "), QString(),
                         MsgButtons::YesNo, MsgIcon::Exclamation, MsgResult::No}) != MsgResult::Yes)
        return false;
    m_boxes.erase(m_boxes.begin() + i);
    return true;
}

bool PhotoDesign::save(db::Connection &album, QString *error) const {
    if (!album.isOpen())
        return fail(error, QStringLiteral("No album is open."));
    // Every failure below returns before release(), so the deletes and inserts are never released
    // half done.
    db::Savepoint transaction(album, error);
    if (!transaction.isActive())
        return false;
    // All of the photo's overlays are removed and the boxes inserted again, so the boxes alone
    // define the stored set.
    if (!album.execute(kDeleteOverlays, {m_picId}, error))
        return false;
    auto insert = album.prepare(kInsertOverlay, error);
    if (!insert)
        return false;
    for (const OverlayBox &b : m_boxes) {
        const OverlayLook &l = b.look;
        // The one prepared insert is reset and bound again for each box.
        insert->reset();
        if (!insert->bind({m_picId, b.name, b.text, b.xPercent, b.yPercent, l.fontName, l.fontSize,
                           l.bold, l.italic, l.underline, l.strikeout, qint64(l.foreColor),
                           l.visible},
                          error) ||
            !insert->run(error))
            return false;

        // Mirrored names match as the overlay rules do, trimmed and ignoring case; if two boxes
        // share such a name, the picture column keeps the later box's text.
        const QString key = b.name.trimmed().toUpper();
        QString column;
        QVariant value = b.text;
        if (key == QStringLiteral("TITLE")) {
            column = QStringLiteral("pic_Title");
        } else if (key == QStringLiteral("DESCRIPTION")) {
            column = QStringLiteral("pic_Description");
        } else if (key == QStringLiteral("DATE")) {
            // A Date text that does not read month first fails the whole save; the value stored in
            // pic_Date is the QDate, not the text.
            const auto date = readOverlayDate(b.text);
            if (!date)
                return fail(error,
                            QStringLiteral("The Date text \"%1\" is not a date (month/day/year).")
                                .arg(b.text));
            column = QStringLiteral("pic_Date");
            value = *date;
        }
        // The column name comes only from the three fixed names above, never from the box's text.
        if (!column.isEmpty() &&
            !album.execute(QStringLiteral("update pic_Library set %1=? where pic_ID=?").arg(column),
                           {value, m_picId}, error))
            return false;
    }
    // Releasing the savepoint is the last step, and its failure is the save's failure.
    return transaction.release(error);
}

std::vector<slide::TextOverlay> PhotoDesign::overlays() const {
    std::vector<slide::TextOverlay> out;
    out.reserve(m_boxes.size());
    // The preview list is built from the boxes as edited, before any save.
    for (const OverlayBox &b : m_boxes) {
        slide::TextOverlay o;
        o.name = b.name;
        o.text = b.text;
        o.visible = b.look.visible;
        o.xPercent = b.xPercent;
        o.yPercent = b.yPercent;
        // As the player reads the stored row: a blank font name or a size
        // that is no size keeps the font as it was.
        if (!b.look.fontName.trimmed().isEmpty())
            o.fontName = b.look.fontName;
        if (b.look.fontSize > 0)
            o.fontSize = b.look.fontSize;
        o.bold = b.look.bold;
        o.italic = b.look.italic;
        o.underline = b.look.underline;
        o.strikeout = b.look.strikeout;
        o.foreColor = b.look.foreColor;
        out.push_back(std::move(o));
    }
    return out;
}

bool PhotoDesign::confirmDiscard(Dialogs &dialogs) {
    // No is the default, so leaving without saving needs an explicit Yes.
    return dialogs.message({QStringLiteral("Are you sure to exit without change?"), QString(),
                            MsgButtons::YesNo, MsgIcon::Information, MsgResult::No}) ==
           MsgResult::Yes;
}

} // namespace picbook::designer
