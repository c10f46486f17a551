#pragma once

#include <slide/slide_export.h>

#include "SlidePictureTarget.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace picbook {
class Surface;
namespace db {
class Connection;
}
} // namespace picbook

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::slide {

// Draws one slide off screen: the photo of a play-order number, fitted into
// the album's picture-view rectangle on the album's colour, with its text
// overlays printed over it. Album contents are outside input: a value that is
// null, not a number or absurd is skipped or clamped as each routine says,
// never trusted. User-interface thread only.
class SLIDE_EXPORT SlideComposer {
public:
    SlideComposer(db::Connection &album, snapkit::clsFileAndRegProcess &component,
                  Surface &picLoadNew, Surface &picProcess);

    // Loads the photo of the first play-order number >= n into picLoadNew,
    // decoded at the size it will be shown on picProcess with the given
    // stretch flag. False with no album open, no such number or a failed
    // query; an undecodable photo loads as nothing (true, empty picLoadNew).
    bool LoadSlidePicture(qint32 n, bool stretch);

    enum class Load {
        Loaded,     // the photo (or nothing, when it does not decode) is in picLoadNew
        NoPosition, // no album open, or no play-order number >= n
        NoPicture,  // the number has a row, but its picture row is missing or unreadable
    };
    // The same, telling a position without a picture from no position at
    // all; `position` receives the play-order number found (>= n).
    Load loadSlide(qint32 n, bool stretch, qint32 *position = nullptr);
    // picProcess := album colour with the loaded photo fitted into the view
    // rectangle (the whole slide when stretch, enlarging if needed).
    void ComposeSlide(bool stretch);
    // Removes the photo from picLoadNew.
    void emptyLoaded();
    // Prints the visible overlays of play-order number n onto picProcess.
    void DrawTexts(qint32 n);

    // Paints source's picture into target, fitted into rect (target pixels).
    // `sourceSize` is the geometry size of the picture (its own size before
    // any scaled decode); an invalid size means the picture's size.
    static void PaintFitted(const QImage &source, QSize sourceSize, Surface &target,
                            const QRect &rect, bool enlarge);

    // The picture-view rectangle of the album on picProcess (from the
    // setting row); zero where the row cannot be read.
    [[nodiscard]] QRect albumViewRect();

private:
    [[nodiscard]] QRect targetRect(bool stretch);
    [[nodiscard]] std::optional<quint32> albumBackColor();

    db::Connection &m_album;
    snapkit::clsFileAndRegProcess &m_component;
    Surface &m_picLoadNew;
    Surface &m_picProcess;
    SlidePictureTarget m_target;
};

} // namespace picbook::slide
