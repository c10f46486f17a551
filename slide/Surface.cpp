/*
 * Keeps a surface's drawing image, its background picture and a spare buffer. clear() is where the
 * picture meets the background colour, and setBackColor, setPicture and allocateImage all end in
 * it. m_spare holds a removed picture's buffer so the next same-size picture, or
 * keepImageAsPicture, copies into it instead of allocating. refresh only counts the call and
 * forwards the rectangle to the listener.
 */
#include "Surface.h"

#include "PixelRows.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace picbook {

namespace {

// The fixed text resolution in dots per metre, the unit QImage keeps.
const int kDotsPerMeter = qRound(Surface::kDotsPerInch / 0.0254);

// Copies src's pixels into dst when both are detached 32-bit buffers of one
// size, so a picture can be refreshed without allocating; false otherwise.
bool copyIntoSameSize(QImage &dst, const QImage &src) {
    // A shared destination is refused: writing its scanlines would detach it, which allocates and
    // leaves the other holders untouched.
    if (dst.isNull() || dst.size() != src.size() || dst.format() != QImage::Format_RGB32 ||
        src.format() != QImage::Format_RGB32 || !dst.isDetached())
        return false;
    // Four bytes per RGB32 pixel.
    const size_t rowBytes = static_cast<size_t>(src.width()) * 4;
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(dst.scanLine(y), src.constScanLine(y), rowBytes);
    return true;
}

// Pictures without transparency are kept as RGB32 for the row copies of
// clear(); pictures with it are kept premultiplied and painted over the colour.
QImage normalisedPicture(const QImage &picture) {
    if (picture.format() == QImage::Format_RGB32 ||
        picture.format() == QImage::Format_ARGB32_Premultiplied)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

} // namespace

Surface::Surface() = default;

Surface::Surface(QSize size) : m_geometry(QPoint(0, 0), size) {
    allocateImage(size);
}

void Surface::allocateImage(QSize size) {
    // A non-positive size leaves a null image, which clear() and the drawing calls skip.
    if (size.width() <= 0 || size.height() <= 0) {
        m_image = QImage();
        return;
    }
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.setDotsPerMeterX(kDotsPerMeter);
    m_image.setDotsPerMeterY(kDotsPerMeter);
    clear();
}

void Surface::setGeometry(const QRect &rect) {
    // The second test also catches an image whose size no longer matches the geometry.
    const bool resized = rect.size() != m_geometry.size() || m_image.size() != rect.size();
    m_geometry = rect;
    if (resized)
        allocateImage(rect.size());
}

void Surface::move(int left, int top) {
    m_geometry.moveTo(left, top);
}

void Surface::resize(QSize size) {
    setGeometry(QRect(m_geometry.topLeft(), size));
}

void Surface::setBackColor(quint32 bgr) {
    // The top byte is dropped, keeping colours in the 0x00BBGGRR form.
    m_backColor = bgr & 0x00FFFFFFu;
    clear();
}

void Surface::setPicture(const QImage &picture) {
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    // Tries the current buffer first, then the spare, and converts a new image only when neither
    // fits.
    if (copyIntoSameSize(m_picture, picture)) {
        // refreshed in place
    } else if (copyIntoSameSize(m_spare, picture)) {
        m_picture = std::move(m_spare);
        // Explicitly nulls the spare after its buffer has been handed over.
        m_spare = QImage();
    } else {
        m_picture = normalisedPicture(picture);
    }
    clear();
}

void Surface::clearPicture() {
    if (m_picture.isNull())
        return;
    // Only detached RGB32 buffers are kept, since copyIntoSameSize accepts nothing else.
    if (m_picture.isDetached() && m_picture.format() == QImage::Format_RGB32)
        m_spare = std::move(m_picture);
    m_picture = QImage();
}

void Surface::keepImageAsPicture() {
    if (m_image.isNull()) {
        clearPicture();
        return;
    }
    if (copyIntoSameSize(m_picture, m_image))
        return;
    if (copyIntoSameSize(m_spare, m_image)) {
        m_picture = std::move(m_spare);
        m_spare = QImage();
        return;
    }
    // copy() gives the picture a buffer of its own, so later drawing on the image leaves it
    // unchanged.
    m_picture = m_image.copy();
}

void Surface::clear() {
    if (m_image.isNull())
        return;
    const quint32 back = colorToRgb(m_backColor);
    const int w = m_image.width();
    const int h = m_image.height();
    if (m_picture.isNull()) {
        for (int y = 0; y < h; ++y)
            pixelrows::fillRow(reinterpret_cast<quint32 *>(m_image.scanLine(y)), back, w);
        return;
    }
    // Premultiplied pictures go through QPainter so their transparency composes over the colour;
    // RGB32 ones take the row copy below.
    if (m_picture.format() != QImage::Format_RGB32) {
        m_image.fill(back);
        QPainter painter(&m_image);
        painter.drawImage(0, 0, m_picture);
        return;
    }
    // Example: an 800x600 image with a 1000x400 picture gives cw = 800 and ch = 400. Rows 0-399
    // copy 800 pixels and fill none, and rows 400-599 are filled with the colour.
    const int cw = std::min(w, m_picture.width());
    const int ch = std::min(h, m_picture.height());
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<quint32 *>(m_image.scanLine(y));
        if (y < ch) {
            std::memcpy(row, m_picture.constScanLine(y), static_cast<size_t>(cw) * 4);
            pixelrows::fillRow(row + cw, back, w - cw);
        } else {
            pixelrows::fillRow(row, back, w);
        }
    }
}

void Surface::refresh() {
    refresh(m_image.rect());
}

void Surface::refresh(const QRect &changed) {
    // Counts the refresh even when no listener is set.
    ++m_refreshCount;
    if (m_onRefresh)
        m_onRefresh(changed);
}

} // namespace picbook
