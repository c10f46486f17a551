/*
 * Checks Surface's picture model through its public calls. A Surface holds a drawn image, an
 * optional picture and a back colour given in 0x00BBGGRR form. clear() repaints the back colour
 * and then the picture at its own size from the top-left corner. setBackColor repaints the same
 * way, but clearPicture leaves the pixels alone. keepImageAsPicture turns the current drawing into
 * the picture. Repeated calls at a fixed size keep the same pixel buffers, and refresh() passes
 * each rectangle to the listener.
 */
#include <slide/Surface.h>
#include <testsupport/TestImages.h>

#include <gtest/gtest.h>

namespace picbook {
namespace {

using picbook::testing::patterned;

// Blue sits in the third byte, so this shows as the opaque pixel 0xFF0000FF.
constexpr quint32 kBlueBgr = 0x00FF0000u; // 0x00BBGGRR

// An opaque RGB32 image in one colour, used as a picture smaller than or equal to the surface.
QImage solid(QSize size, QRgb colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// The bytes swap order and opaque alpha is added. For example, 0x00123456 has R=0x56, G=0x34 and
// B=0x12, giving 0xFF563412.
TEST(SurfaceColour, BgrValuesMapToOpaquePixelsAndBack) {
    const struct {
        quint32 bgr;
        QRgb rgb;
    } cases[] = {{0x000000FFu, 0xFFFF0000u},
                 {0x0000FF00u, 0xFF00FF00u},
                 {0x00FF0000u, 0xFF0000FFu},
                 {0x00123456u, 0xFF563412u}};
    for (const auto &c : cases) {
        EXPECT_EQ(colorToRgb(c.bgr), c.rgb);
        // The reverse conversion drops alpha, so each case round-trips.
        EXPECT_EQ(rgbToColor(c.rgb), c.bgr);
    }
}

// A new surface already shows the back colour. After clear(), only the picture's 3x2 corner is
// green and the rest is blue.
TEST(SurfacePicture, ClearShowsThePictureAtItsOwnSizeOnTheBackColour) {
    Surface s(QSize(6, 4));
    s.setBackColor(kBlueBgr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(s.image().pixel(x, y), 0xFF0000FFu);
    s.setPicture(solid(QSize(3, 2), 0xFF00FF00u));
    // The white fill stands for drawing that clear() must wipe out.
    s.imageRef().fill(0xFFFFFFFFu);
    s.clear();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(s.image().pixel(x, y), x < 3 && y < 2 ? 0xFF00FF00u : 0xFF0000FFu)
                << x << "," << y;
}

TEST(SurfacePicture, SettingAPictureShowsItAtOnce) {
    Surface s(QSize(4, 4));
    const QImage old = patterned(QSize(4, 4), 33).image();
    s.setPicture(old);
    EXPECT_EQ(s.image(), old);
}

// Pixel (1,1) lies inside the 2x3 picture and stays grey. Pixel (4,2) lies outside it and takes
// the new red back colour, 0xFFFF0000.
TEST(SurfacePicture, NewBackColourErasesDrawingButKeepsThePicture) {
    Surface s(QSize(5, 3));
    s.setPicture(solid(QSize(2, 3), 0xFF808080u));
    s.imageRef().fill(0xFFFFFFFFu);
    s.setBackColor(0x000000FFu); // red
    EXPECT_EQ(s.image().pixel(1, 1), 0xFF808080u);
    EXPECT_EQ(s.image().pixel(4, 2), 0xFFFF0000u);
}

TEST(SurfacePicture, RemovingThePictureKeepsTheImageUntilTheNextClear) {
    Surface s(QSize(3, 3));
    s.setBackColor(0);
    s.setPicture(solid(QSize(3, 3), 0xFF00FF00u));
    // Dropping the picture does not repaint. The green stays until clear() paints back colour 0,
    // which is opaque black.
    s.clearPicture();
    EXPECT_FALSE(s.hasPicture());
    EXPECT_EQ(s.image().pixel(1, 1), 0xFF00FF00u);
    s.clear();
    EXPECT_EQ(s.image().pixel(1, 1), 0xFF000000u);
}

TEST(SurfacePicture, ImageKeptAsPictureComesBackOnClear) {
    Surface s = patterned(QSize(5, 5), 12);
    // A detached copy of the drawn pixels to compare against after they are overwritten.
    const QImage drawn = s.image().copy();
    s.keepImageAsPicture();
    s.imageRef().fill(0xFF000000u);
    s.clear();
    EXPECT_EQ(s.image(), drawn);
}

// Transitions repeat these calls for every slide: once sizes are stable no
// call may hand out a new pixel buffer.
TEST(SurfacePicture, BuffersAreReusedWhileTheSizeStays) {
    Surface s(QSize(8, 8));
    Surface other = patterned(QSize(8, 8), 3);
    s.setGeometry(QRect(0, 0, 8, 8));
    s.keepImageAsPicture();
    // constBits does not detach, so these pointers identify the buffers themselves.
    const uchar *imageBits = s.image().constBits();
    const uchar *pictureBits = s.picture().constBits();
    for (int round = 0; round < 3; ++round) {
        s.setGeometry(QRect(round, round, 8, 8)); // moved, same size
        s.clearPicture();
        s.setBackColor(0x00FFFFFFu);
        s.setPicture(other.image());
        s.keepImageAsPicture();
        s.clear();
        EXPECT_EQ(s.image().constBits(), imageBits);
        EXPECT_EQ(s.picture().constBits(), pictureBits);
    }
    EXPECT_EQ(s.image(), other.image());
    s.resize(QSize(9, 8));
    EXPECT_EQ(s.image().size(), QSize(9, 8));
    // resize keeps the last origin, which is (2,2) from round 2, and changes only the size.
    EXPECT_EQ(s.geometry(), QRect(2, 2, 9, 8));
}

TEST(SurfaceRefresh, EachRefreshReachesTheListenerWithItsRectangle) {
    Surface s(QSize(10, 5));
    std::vector<QRect> seen;
    s.setRefreshListener([&](const QRect &r) { seen.push_back(r); });
    // With no rectangle, refresh reports the whole surface, here (0,0,10,5).
    s.refresh();
    s.refresh(QRect(1, 1, 2, 2));
    EXPECT_EQ(s.refreshCount(), 2);
    EXPECT_EQ(seen, (std::vector<QRect>{QRect(0, 0, 10, 5), QRect(1, 1, 2, 2)}));
}

} // namespace
} // namespace picbook
