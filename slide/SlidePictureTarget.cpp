#include "SlidePictureTarget.h"

#include "SlideGeometry.h"
#include "Surface.h"

namespace picbook::slide {

void SlidePictureTarget::clearPicture() {
    m_surface.clearPicture();
    m_stored = QSize();
}

void SlidePictureTarget::setPicture(const QImage &image) {
    if (!m_stored.isValid())
        m_stored = image.size();
    m_surface.setPicture(image);
}

QImage SlidePictureTarget::picture() const {
    return m_surface.picture();
}

QSize SlidePictureTarget::decodeSize(const QSize &stored) const {
    m_stored = stored;
    const auto shown = fitRect(stored, m_rect, m_enlarge);
    // Nothing will be painted (an empty view rectangle): decode as small as
    // the decoder allows rather than at full size.
    if (!shown)
        return stored.isEmpty() ? QSize() : QSize(1, 1);
    if ((shown->width() >= stored.width() && shown->height() >= stored.height()))
        return {};
    return shown->size();
}

} // namespace picbook::slide
