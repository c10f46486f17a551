/*
 * Builds one slide off screen from album queries. loadSlide finds the first play-order row at or
 * above n, fetches its picture blob and hands it to the loader component through m_target, which
 * wraps picLoadNew and already knows the rectangle the photo will be fitted into. ComposeSlide
 * erases picProcess on the album colour and paints the loaded photo fitted into either the whole
 * surface or the album's view rectangle; DrawTexts then prints the overlays. The same stretch flag
 * must reach loadSlide and ComposeSlide, or the decode size and the fitted rectangle disagree.
 */
#include "SlideComposer.h"

#include "AlbumValues.h"
#include "OverlayPainter.h"
#include "SlideGeometry.h"
#include "Surface.h"
#include "TextOverlay.h"

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <limits>

namespace picbook::slide {

namespace {

// Returns the lowest sequence value that is not below the bound: pic_id selects the picture, and
// pic_sequance is the position reported back to the caller.
const QString kFirstAtOrAbove =
    QStringLiteral("select pic_id, pic_sequance from pic_Sequance where pic_sequance>=? "
                   "order by pic_Sequance limit 1");
const QString kPictureBinary =
    QStringLiteral("select pictureBinary from pic_Library where pic_id=?");
const QString kViewRect =
    QStringLiteral("select X_percent, Y_percent, W_percent, H_percent from setting limit 1");
const QString kBackColor = QStringLiteral("select backgroundcolor from setting limit 1");

} // namespace

SlideComposer::SlideComposer(db::Connection &album, snapkit::clsFileAndRegProcess &component,
                             Surface &picLoadNew, Surface &picProcess)
    : m_album(album), m_component(component), m_picLoadNew(picLoadNew), m_picProcess(picProcess),
      m_target(picLoadNew) {}

bool SlideComposer::LoadSlidePicture(qint32 n, bool stretch) {
    return loadSlide(n, stretch) == Load::Loaded;
}

SlideComposer::Load SlideComposer::loadSlide(qint32 n, bool stretch, qint32 *position) {
    if (!m_album.isOpen())
        return Load::NoPosition;
    QVariant picId;
    {
        auto statement = m_album.prepare(kFirstAtOrAbove);
        if (!statement || !statement->bind({n}) ||
            statement->step() != db::Statement::StepResult::Row)
            return Load::NoPosition;
        picId = statement->value(0);
        if (position) {
            // Example: with n = 5 and a row at 7, position becomes 7. A null or non-numeric value,
            // one below n, or one above the qint32 range reports n itself.
            const auto number = numberOf(statement->value(1));
            *position =
                number && *number >= n && *number <= double(std::numeric_limits<qint32>::max())
                    ? static_cast<qint32>(*number)
                    : n;
        }
    }
    db::Recordset picture;
    if (!picture.Open(kPictureBinary, m_album, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                      {picId}) ||
        picture.Eof())
        return Load::NoPicture;
    db::Field *field = picture.Fields(QStringLiteral("pictureBinary"));
    if (!field)
        return Load::NoPicture;
    // Resets the stored size as well, so the size recorded for this photo is not the previous
    // one's.
    emptyLoaded();
    // Must precede the load: decodeSize, called during the load, fits the photo into this
    // rectangle to choose the decode size.
    m_target.setShownIn(targetRect(stretch), stretch);
    m_component.LoadPictureFromField(*field, m_target);
    return Load::Loaded;
}

void SlideComposer::emptyLoaded() {
    m_target.clearPicture();
}

// A column that cannot be read stays nullopt, which viewRect counts as 0 %.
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
    // The stretch rectangle starts at (0,0) because it is in picProcess image pixels, not window
    // coordinates.
    return stretch ? QRect(QPoint(0, 0), m_picProcess.geometry().size()) : albumViewRect();
}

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
    // The picture goes first: setBackColor and clear redraw the picture, which would bring back
    // the previous one.
    m_picProcess.clearPicture();
    // A null colour keeps the previous one; the slide is erased either way,
    // so nothing of the previous slide shows through.
    if (const auto color = albumBackColor())
        m_picProcess.setBackColor(*color);
    else
        m_picProcess.clear();
    // Passes the photo's own size rather than the decoded image's, so a scaled decode is placed on
    // the same pixels as a full one.
    PaintFitted(m_target.picture(), m_target.storedSize(), m_picProcess, rect, stretch);
}

void SlideComposer::PaintFitted(const QImage &source, QSize sourceSize, Surface &target,
                                const QRect &rect, bool enlarge) {
    if (source.isNull())
        return;
    const QSize geometrySize = sourceSize.isValid() ? sourceSize : source.size();
    if (const auto placed = fitRect(geometrySize, rect, enlarge))
        target.paintPicture(source, *placed);
}

void SlideComposer::DrawTexts(qint32 n) {
    paintOverlays(m_picProcess, readOverlaysAtPosition(m_album, n));
}

} // namespace picbook::slide
