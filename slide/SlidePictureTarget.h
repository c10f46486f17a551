#pragma once

#include <slide/slide_export.h>

#include <snapkit/PictureTarget.h>

#include <QRect>
#include <QSize>

namespace picbook {
class Surface;
}

namespace picbook::slide {

// picLoadNew as the blob loader sees it: it keeps the photo as the surface's
// picture and asks for it decoded at the size it will be shown at, so a
// 24-megapixel photo is decoded scaled down (DCT-scaled for JPEG) instead of
// at full size. It remembers the photo's own size, which the fitting
// geometry uses, so a scaled decode lands on exactly the same pixels.
class SLIDE_EXPORT SlidePictureTarget final : public snapkit::PictureTarget {
public:
    explicit SlidePictureTarget(Surface &surface) : m_surface(surface) {}

    // The rectangle the photo will be fitted into and whether it may grow.
    void setShownIn(const QRect &rect, bool enlarge) {
        m_rect = rect;
        m_enlarge = enlarge;
    }
    // The photo's own size (orientation applied); invalid when none is loaded.
    [[nodiscard]] QSize storedSize() const { return m_stored; }

    void clearPicture() override;
    void setPicture(const QImage &image) override;
    [[nodiscard]] QImage picture() const override;
    [[nodiscard]] QSize decodeSize(const QSize &stored) const override;

private:
    Surface &m_surface;
    QRect m_rect;
    bool m_enlarge = false;
    mutable QSize m_stored;
};

} // namespace picbook::slide
