#pragma once

#include <designer/app/designer_export.h>

#include <QRect>
#include <QString>
#include <optional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::designer {

// The designer's keys of the profile's section "Current", read through the
// settings store (a missing key reads as its default, which is written back).
// A value that is not a number reads as the default, so a hand-edited
// profile cannot break the window. User-interface thread only.
class DESIGNER_EXPORT DesignerSettings {
public:
    explicit DesignerSettings(snapkit::clsFileAndRegProcess &store);

    // Thumbnail size in twips (picW, picH; 2400 x 1800).
    [[nodiscard]] int pictureWidthTwips();
    [[nodiscard]] int pictureHeightTwips();
    void setPictureSizeTwips(int width, int height);
    // Border (1): thumbnails drawn with a border.
    [[nodiscard]] bool pictureBorder();
    void setPictureBorder(bool on);
    // frmPictureLibraryShow ("1"): the picture library window shows.
    [[nodiscard]] bool libraryShown();
    void setLibraryShown(bool shown);
    // ShowTips (1): the tip of the day shows at start.
    [[nodiscard]] bool showTips();
    void setShowTips(bool on);
    // Directory: the chooser's folder or the last saved album.
    [[nodiscard]] QString directory();
    void setDirectory(const QString &path);
    // PlayProgramName: the player to start; fallback is its default.
    [[nodiscard]] QString playProgramName(const QString &fallback);
    // WindowGeometry: the main window's frame "x,y,width,height" as it was
    // last closed; nullopt when none was kept or it cannot be read.
    [[nodiscard]] std::optional<QRect> windowGeometry();
    void setWindowGeometry(const QRect &frame);

    [[nodiscard]] QString read(const QString &key, const QString &fallback);
    void write(const QString &key, const QString &value);

private:
    [[nodiscard]] int readInt(const QString &key, int fallback);

    snapkit::clsFileAndRegProcess &m_store;
};

} // namespace picbook::designer
