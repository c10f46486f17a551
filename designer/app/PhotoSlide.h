#pragma once

#include <designer/app/designer_export.h>

#include <slide/SlidePictureTarget.h>
#include <slide/Surface.h>
#include <slide/TextOverlay.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

// The photo of the photo editor, decoded once at the size the player shows it
// on the given screen (never larger), and the slide the full-screen preview
// shows, painted by the player's own composition and overlay painting, so
// that the preview is what Showcaster composes. User-interface thread only.
class DESIGNER_EXPORT PhotoSlide {
public:
    PhotoSlide();
    PhotoSlide(const PhotoSlide &) = delete;
    PhotoSlide &operator=(const PhotoSlide &) = delete;

    // Loads pictureBinary of picId, decoded for the album's picture view
    // (viewPercents: X, Y, W, H as stored) on a screen of screenPixels. A
    // photo that does not decode leaves no picture (true: the slide then
    // shows the background alone, as in the player). False with *error when
    // the picture's row cannot be read.
    bool load(db::Connection &album, snapkit::clsFileAndRegProcess &kit, qint64 picId,
              const std::array<std::optional<double>, 4> &viewPercents, QSize screenPixels,
              QString *error = nullptr);

    // The decoded photo (at most the size it is shown at) and the photo's
    // own size in pixels, which all fitting uses; null / invalid when none.
    [[nodiscard]] QImage picture() const { return m_holder.picture(); }
    [[nodiscard]] QSize naturalSize() const { return m_target.storedSize(); }

    // slide := the album colour with the photo fitted into the picture view
    // and the visible overlays printed over it, at the slide's own size.
    void compose(Surface &slide, quint32 backColor,
                 const std::array<std::optional<double>, 4> &viewPercents,
                 const std::vector<slide::TextOverlay> &overlays) const;

private:
    Surface m_holder; // keeps the decoded photo as its picture; no image of its own
    slide::SlidePictureTarget m_target{m_holder};
};

} // namespace picbook::designer
