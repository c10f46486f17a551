/*
 * Loads a picture's stored bytes and decodes them into the slide picture target, at the size the
 * picture view has on the given screen, then repaints a surface from the album colour, the fitted
 * photo and the overlays. The target wraps m_holder, so what the kit decodes ends up as m_holder's
 * picture, while the target keeps the photo's own size. compose reads both, so it shows a photo
 * only after a load that found one.
 */
#include "PhotoSlide.h"

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <slide/OverlayPainter.h>
#include <slide/SlideComposer.h>
#include <slide/SlideGeometry.h>
#include <snapkit/clsFileAndRegProcess.h>

namespace picbook::designer {

namespace {

const QString kPictureBinary =
    QStringLiteral("select pictureBinary from pic_Library where pic_id=?");

// The four stored percentages go to slide::viewRect in X, Y, W, H order against a size: load uses
// the screen's size and compose the slide's own, so the same percentages give the view at either
// scale.
QRect viewOn(const std::array<std::optional<double>, 4> &p, QSize size) {
    return slide::viewRect(p[0], p[1], p[2], p[3], size);
}

} // namespace

PhotoSlide::PhotoSlide() = default;

bool PhotoSlide::load(db::Connection &album, snapkit::clsFileAndRegProcess &kit, qint64 picId,
                      const std::array<std::optional<double>, 4> &viewPercents, QSize screenPixels,
                      QString *error) {
    // Cleared first, so a failed read or a photo that does not decode leaves no picture from an
    // earlier load.
    m_target.clearPicture();
    db::Recordset picture;
    if (!picture.Open(kPictureBinary, album, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                      {picId}, error))
        return false;
    if (picture.Eof()) {
        if (error)
            *error = QStringLiteral("The photo is no longer in the album.");
        return false;
    }
    db::Field *field = picture.Fields(QStringLiteral("pictureBinary"));
    if (!field)
        return false;
    // Decoded for the screen, as the player decodes it: never the full
    // 100-megapixel photo.
    m_target.setShownIn(viewOn(viewPercents, screenPixels), false);
    kit.LoadPictureFromField(*field, m_target);
    return true;
}

void PhotoSlide::compose(Surface &slide, quint32 backColor,
                         const std::array<std::optional<double>, 4> &viewPercents,
                         const std::vector<slide::TextOverlay> &overlays) const {
    // The font and colour a fresh slide starts with, whatever an earlier
    // composition left on this surface.
    slide.setFont(QFont());
    slide.setForeColor(0);
    // Drops whatever picture an earlier composition left on this surface before the background is
    // set.
    slide.clearPicture();
    slide.setBackColor(backColor);
    // Fitting uses the photo's own size from the target, not the decoded image's size, because the
    // decoded image can be smaller than the photo.
    slide::SlideComposer::PaintFitted(m_holder.picture(), m_target.storedSize(), slide,
                                      viewOn(viewPercents, slide.geometry().size()), false);
    slide::paintOverlays(slide, overlays);
}

} // namespace picbook::designer
