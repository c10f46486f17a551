#pragma once

#include <snapkit/snapkit_export.h>

#include <QImage>
#include <QSize>

namespace snapkit {

// A control that shows a picture (picture box, image control). Windows and
// off-screen surfaces implement it; LoadPictureFromField fills it.
class SNAPKIT_EXPORT PictureTarget {
public:
    virtual ~PictureTarget() = default;
    virtual void clearPicture() = 0;
    virtual void setPicture(const QImage &image) = 0;
    [[nodiscard]] virtual QImage picture() const = 0;
    // The size the picture will be shown at, given its stored size; an empty
    // size means "full size". Lets the loader decode a large photo scaled.
    [[nodiscard]] virtual QSize decodeSize(const QSize & /*stored*/) const { return {}; }
};

// The plain holder: keeps whatever picture it was given.
class SNAPKIT_EXPORT PictureHolder : public PictureTarget {
public:
    PictureHolder() = default;
    explicit PictureHolder(QSize boundingBox) : m_box(boundingBox) {}
    void clearPicture() override { m_image = QImage(); }
    void setPicture(const QImage &image) override { m_image = image; }
    [[nodiscard]] QImage picture() const override { return m_image; }
    // With a bounding box the picture is decoded to fit inside it.
    [[nodiscard]] QSize decodeSize(const QSize &stored) const override {
        if (m_box.isEmpty() || stored.isEmpty() ||
            (stored.width() <= m_box.width() && stored.height() <= m_box.height()))
            return {};
        return stored.scaled(m_box, Qt::KeepAspectRatio);
    }

private:
    QImage m_image;
    QSize m_box;
};

} // namespace snapkit
