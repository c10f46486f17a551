#include "EditorKit.h"

#include <designer/app/PhotoDesign.h>
#include <designer/app/PhotoSlide.h>

#include <slide/SlideComposer.h>
#include <slide/Surface.h>

namespace picbook::designer {
namespace {

// A photo whose every pixel differs, so any shift or scaling shows.
QImage gradient(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(), (x + y) % 256));
    return image;
}

class PreviewAgainstPlayer : public ::testing::Test, protected testkit::EditorAlbum {};

// The preview is painted by the player's own composition, so for the same
// album, photo and screen it is the slide Showcaster shows, pixel for pixel
// (fonts included: both print through the same surface at the same size).
TEST_F(PreviewAgainstPlayer, PreviewIsThePlayersSlide) {
    const qint64 other = album.addPicture(gradient({64, 48}), QStringLiteral("first.png"));
    const qint64 picId = album.addPicture(gradient({1600, 900}), QStringLiteral("wide.png"));
    album.addSequence(0, other);
    album.addSequence(1, picId);
    album.setSetting(QStringLiteral("BackgroundColor"), 0x00402010);
    album.setSetting(QStringLiteral("X_percent"), 10);
    album.setSetting(QStringLiteral("Y_percent"), 5);
    album.setSetting(QStringLiteral("W_percent"), 80);
    album.setSetting(QStringLiteral("H_percent"), 90);
    testkit::addImportedOverlays(album, picId, QStringLiteral("Wide sea"));
    album.addText(picId, {{QStringLiteral("txt_Name"), QStringLiteral("Hidden")},
                          {QStringLiteral("Text"), QStringLiteral("never shown")},
                          {QStringLiteral("X_percent"), 40},
                          {QStringLiteral("Y_percent"), 40},
                          {QStringLiteral("Visible"), false}});
    open();

    const QSize screen(800, 600);
    PhotoDesign design(screen, 15.0);
    ASSERT_TRUE(design.load(cn, picId));
    // Restyle the title, move the date, add a two-line text.
    OverlayLook title = design.box(0).look;
    title.fontName = QStringLiteral("DejaVu Sans");
    title.fontSize = 20;
    title.bold = true;
    title.foreColor = 0x000000FF;
    design.updateBox(0, QStringLiteral("Title"), QStringLiteral("Wide sea"), title);
    design.moveBox(2, QPointF(5333.3, 4444.4));
    const int added = design.addText();
    OverlayLook look = design.box(added).look;
    look.italic = true;
    look.underline = true;
    look.fontSize = 14;
    look.foreColor = 0x0000FFFF;
    design.updateBox(added, design.box(added).name, QStringLiteral("first line\r\nsecond line"),
                     look);

    PhotoSlide photo;
    ASSERT_TRUE(photo.load(cn, kit, picId, design.viewPercents(), screen));
    EXPECT_EQ(photo.naturalSize(), QSize(1600, 900));
    // Held at the size it is shown at (640 x 360 in the 640 x 540 view), not
    // at its own size.
    EXPECT_LE(photo.picture().width(), 640);
    Surface preview(screen);
    photo.compose(preview, design.backColor(), design.viewPercents(), design.overlays());

    QString error;
    ASSERT_TRUE(design.save(cn, &error)) << error.toStdString();

    Surface picLoadNew;
    Surface picProcess(screen);
    slide::SlideComposer player(cn, kit, picLoadNew, picProcess);
    ASSERT_TRUE(player.LoadSlidePicture(1, false));
    player.ComposeSlide(false);
    player.emptyLoaded();
    player.DrawTexts(1);

    ASSERT_EQ(preview.image().size(), picProcess.image().size());
    EXPECT_TRUE(preview.image() == picProcess.image());
    // Something was printed: the slide is not just the photo on its colour.
    Surface bare(screen);
    photo.compose(bare, design.backColor(), design.viewPercents(), {});
    EXPECT_FALSE(bare.image() == preview.image());

    // A second preview on the same surface is the same picture again.
    photo.compose(preview, design.backColor(), design.viewPercents(), design.overlays());
    EXPECT_TRUE(preview.image() == picProcess.image());
}

TEST_F(PreviewAgainstPlayer, PhotoThatDoesNotDecodeShowsTheBackgroundAlone) {
    const qint64 picId =
        album.addPictureBytes(QByteArrayLiteral("not a picture"), QStringLiteral("x.png"));
    album.setSetting(QStringLiteral("BackgroundColor"), 0x00FF0000);
    open();
    PhotoDesign design(QSize(320, 240), 15.0);
    ASSERT_TRUE(design.load(cn, picId));
    PhotoSlide photo;
    EXPECT_TRUE(photo.load(cn, kit, picId, design.viewPercents(), design.screenPixels()));
    EXPECT_TRUE(photo.picture().isNull());
    Surface slide(QSize(320, 240));
    photo.compose(slide, design.backColor(), design.viewPercents(), design.overlays());
    EXPECT_EQ(testing::paintedBox(slide.image(), 0xFF0000FFu), QRect());

    // A picture that is gone is an error the editor reports.
    QString error;
    EXPECT_FALSE(photo.load(cn, kit, picId + 100, design.viewPercents(), QSize(320, 240), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace picbook::designer
