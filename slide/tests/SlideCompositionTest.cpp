/*
 * Checks slide composition in three layers. The pure fitRect and viewRect geometry is checked
 * through parameter tables. SlideComposer is then run against a temporary album that each test
 * fills before open(). Last come the text overlays read from that album and drawn onto picProcess.
 * The fixture builds the album in a hermetic home and gives picProcess a 1024 x 768 slide. The
 * assertions read paintedBox as the bounding box of the pixels that differ from the colour passed,
 * so an empty box means the image is that colour throughout.
 */
#include <slide/OverlayPainter.h>
#include <slide/SlideComposer.h>
#include <slide/SlideGeometry.h>
#include <slide/Surface.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/TestImages.h>

#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace picbook;
using namespace picbook::slide;
using namespace picbook::testing;

namespace {

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// --- Pure geometry -----------------------------------------------------------

struct FitCase {
    const char *name;
    QSize source;
    QRect rect;
    bool enlarge;
    std::optional<QRect> expected;
};

class FitGeometry : public ::testing::TestWithParam<FitCase> {};

// Each row gives a photo size, a target rectangle and the stretch flag; nullopt means fitRect must
// refuse to place anything.
TEST_P(FitGeometry, PlacesThePhotoCentredWithItsAspect) {
    const auto &c = GetParam();
    EXPECT_EQ(fitRect(c.source, c.rect, c.enlarge), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitGeometry,
    ::testing::Values(
        // A smaller photo is never enlarged without stretch.
        FitCase{"SmallerPhotoKeptSize",
                {400, 300},
                {0, 0, 1000, 800},
                false,
                QRect(300, 250, 400, 300)},
        FitCase{
            "SmallerPhotoStretched", {400, 300}, {0, 0, 1000, 800}, true, QRect(0, 25, 1000, 750)},
        FitCase{
            "WiderPhotoHalved", {2000, 1000}, {0, 0, 1000, 800}, false, QRect(0, 150, 1000, 500)},
        FitCase{"WiderPhotoHalvedWhenStretched",
                {2000, 1000},
                {0, 0, 1000, 800},
                true,
                QRect(0, 150, 1000, 500)},
        FitCase{
            "RectangleOffset", {400, 300}, {50, 20, 1000, 800}, false, QRect(350, 270, 400, 300)},
        // (819 - 400) / 2 = 209.5 rounds to the even 210.
        FitCase{
            "HalfPixelToEven", {400, 300}, {102, 77, 819, 614}, false, QRect(312, 234, 400, 300)},
        // Nothing to paint into, nothing to paint.
        FitCase{"ZeroWidth", {400, 300}, {10, 10, 0, 800}, true, std::nullopt},
        FitCase{"ZeroHeight", {400, 300}, {10, 10, 800, 0}, false, std::nullopt},
        FitCase{"NegativeWidth", {400, 300}, {10, 10, -5, 800}, false, std::nullopt},
        FitCase{"EmptyPhoto", {0, 300}, {0, 0, 1000, 800}, false, std::nullopt}),
    [](const auto &tc) { return std::string(tc.param.name); });

struct ViewCase {
    const char *name;
    std::optional<double> x, y, w, h;
    QRect expected;
};

class ViewRectangle : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewRectangle, IsPerCentOfTheWholeSlide) {
    const auto &c = GetParam();
    // Each value is a per-cent of the 1024 x 768 slide, and the results are rounded to whole
    // pixels.
    EXPECT_EQ(viewRect(c.x, c.y, c.w, c.h, QSize(1024, 768)), c.expected);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, ViewRectangle,
    ::testing::Values(ViewCase{"TenPercentMargins", 10, 10, 80, 80, QRect(102, 77, 819, 614)},
                      ViewCase{"WholeSlide", 0, 0, 100, 100, QRect(0, 0, 1024, 768)},
                      // Null counts as 0, out-of-range values are clamped to 0..100.
                      ViewCase{"NullCountsAsZero", std::nullopt, 10, 80, std::nullopt,
                               QRect(0, 77, 819, 0)},
                      ViewCase{"OutOfRangeClamped", -20, 1e300, 150, kNaN, QRect(0, 768, 1024, 0)},
                      ViewCase{"PastTheEdgeKept", 50, 50, 80, 80, QRect(512, 384, 819, 614)}),
    [](const auto &tc) { return std::string(tc.param.name); });

// --- Composition from an album -------------------------------------------------

class SlideComposition : public ::testing::Test {
protected:
    SlideComposition() : album(home.path(QStringLiteral("album.pbk"))) {
        // Gives the slide a fixed 1024 x 768 size, which every per-cent expectation below depends
        // on.
        picProcess.setGeometry(QRect(0, 0, 1024, 768));
    }

    // Opens the album (after the test filled it) and makes the composer.
    void open() {
        // The album file is closed before the connection opens it, so every row the test wrote is
        // in the file first.
        album.close();
        ASSERT_TRUE(
            connection.open(db::albumConnectionString(album.path(), installedDatabasePassword())));
    }

    SlideComposer composer() {
        return SlideComposer(connection, component, picLoadNew, picProcess);
    }

    HermeticHome home;
    AlbumMaker album;
    db::Connection connection;
    snapkit::clsFileAndRegProcess component;
    Surface picLoadNew;
    Surface picProcess;
};

TEST_F(SlideComposition, PhotoFitsTheViewRectangleOnTheAlbumColour) {
    album.addSequence(0, album.addPicture(solidImage({400, 300}, kRed), QStringLiteral("red")));
    album.setSetting(QStringLiteral("BackgroundColor"), 0x00FF0000); // blue, 0x00BBGGRR
    open();
    SlideComposer c = composer();
    ASSERT_TRUE(c.LoadSlidePicture(0, false));
    c.ComposeSlide(false);
    EXPECT_EQ(picProcess.backColor(), 0x00FF0000u);
    // The view rectangle fits the 400 x 300 photo at the same place as the HalfPixelToEven fit
    // case, and everything outside it is the album's colour.
    EXPECT_EQ(paintedBox(picProcess.image(), 0xFF0000FFu), QRect(312, 234, 400, 300));

    ASSERT_TRUE(c.LoadSlidePicture(0, true));
    c.ComposeSlide(true);
    // 400 x 300 grows by 2.56 to the whole 1024 x 768 slide.
    EXPECT_EQ(paintedBox(picProcess.image(), kRed), QRect());
}

TEST_F(SlideComposition, LargePhotoIsDecodedAtTheSizeItIsShown) {
    album.addSequence(
        0, album.addPicture(solidImage({4000, 3000}, kRed), QStringLiteral("big"), "JPEG"));
    album.setSetting(QStringLiteral("X_percent"), 0);
    album.setSetting(QStringLiteral("Y_percent"), 0);
    album.setSetting(QStringLiteral("W_percent"), 100);
    album.setSetting(QStringLiteral("H_percent"), 100);
    open();
    SlideComposer c = composer();
    ASSERT_TRUE(c.LoadSlidePicture(0, false));
    // The picture is decoded smaller than its stored 4000 x 3000, but never narrower than the
    // 1024-pixel slide it fills.
    const QSize decoded = picLoadNew.picture().size();
    EXPECT_GE(decoded.width(), 1024);
    EXPECT_LT(decoded.width(), 4000);
    c.ComposeSlide(false);
    const QRgb centre = picProcess.image().pixel(512, 384);
    // The photo is stored as JPEG, so red is only checked to lie near its full value.
    EXPECT_GT(qRed(centre), 240);
    // The 4:3 photo fills the whole 4:3 slide, so no black pixel is left anywhere.
    EXPECT_EQ(paintedBox(picProcess.image(), kBlack), QRect(0, 0, 1024, 768));
}

TEST_F(SlideComposition, MissingNumbersAndBrokenPicturesAreSkipped) {
    // Only number 2 exists, and its bytes are not a picture.
    album.addSequence(2, album.addPictureBytes(QByteArray(5000, 'x'), QStringLiteral("broken")));
    album.setSetting(QStringLiteral("BackgroundColor"), QVariant()); // null: keep the colour
    open();
    SlideComposer c = composer();
    // Number 0 has no row of its own: the next higher one is loaded.
    EXPECT_TRUE(c.LoadSlidePicture(0, false));
    // Loading still succeeds when decoding fails, but it leaves no picture.
    EXPECT_TRUE(picLoadNew.picture().isNull());
    picProcess.setBackColor(0x00123456);
    c.ComposeSlide(false);
    // With no picture and a null BackgroundColor, the slide is the colour set just before.
    EXPECT_EQ(paintedBox(picProcess.image(), colorToRgb(0x00123456)), QRect());
    // No number 3 or higher exists, so the load fails.
    EXPECT_FALSE(c.LoadSlidePicture(3, false));

    connection.close();
    // Once the connection is closed, even a number that loaded before fails.
    EXPECT_FALSE(c.LoadSlidePicture(0, false));
}

TEST_F(SlideComposition, AbsurdSettingValuesNeverBreakTheSlide) {
    album.addSequence(0, album.addPicture(solidImage({400, 300}, kRed), QStringLiteral("red")));
    album.setSetting(QStringLiteral("X_percent"), QStringLiteral("abc"));
    album.setSetting(QStringLiteral("Y_percent"), -50);
    album.setSetting(QStringLiteral("W_percent"), 1e300);
    album.setSetting(QStringLiteral("H_percent"), QVariant());
    album.setSetting(QStringLiteral("BackgroundColor"), QStringLiteral("purple"));
    open();
    SlideComposer c = composer();
    ASSERT_TRUE(c.LoadSlidePicture(0, false));
    c.ComposeSlide(false);
    // The height is 0 per cent: nothing is painted, the slide is plain colour.
    EXPECT_EQ(c.albumViewRect(), QRect(0, 0, 1024, 0));
    EXPECT_EQ(paintedBox(picProcess.image(), colorToRgb(picProcess.backColor())), QRect());
}

// --- Text overlays ---------------------------------------------------------------

class TextOverlays : public SlideComposition {
protected:
    // One black slide whose overlays come from `rows`.
    QImage draw(const std::vector<QVariantMap> &rows) {
        // The photo is kept to 4 x 4 so that text measurements are not disturbed by it; draw sets
        // a black back colour and a 20-point font first, so any ink is the overlays'.
        const qint64 id = album.addPicture(solidImage({4, 4}, kBlack), QStringLiteral("p"));
        album.addSequence(0, id);
        for (const auto &row : rows)
            album.addText(id, row);
        open();
        picProcess.setBackColor(0);
        QFont font = picProcess.font();
        font.setPointSizeF(20);
        picProcess.setFont(font);
        composer().DrawTexts(0);
        return picProcess.image();
    }
    static QVariantMap overlay(double x, double y, const QString &text) {
        // A visible overlay at the given per-cents, painted white on the black slide.
        return {{QStringLiteral("X_percent"), x},
                {QStringLiteral("Y_percent"), y},
                {QStringLiteral("Text"), text},
                {QStringLiteral("ForeColor"), 0x00FFFFFF},
                {QStringLiteral("Visible"), 1}};
    }
};

TEST_F(TextOverlays, PositionIsPerCentOfTheWholeSlide) {
    const QImage slide = draw({overlay(90, 0, QStringLiteral("IIII"))});
    const QRect box = paintedBox(slide, kBlack);
    ASSERT_FALSE(box.isEmpty());
    // 90 % of 1024 is 921.6, drawn from 922 on (the glyph's bearing aside).
    EXPECT_GE(box.left(), 922);
    EXPECT_LE(box.left(), 922 + 4);
    // Y = 0 puts the line's top at the slide's top edge.
    EXPECT_LT(box.top(), 20);
}

TEST_F(TextOverlays, LinesStartAtTheSameXOneBelowTheOther) {
    const QImage slide = draw({overlay(10, 10, QStringLiteral("II\r\nII"))});
    const double spacing = QFontMetricsF(picProcess.font(), &slide).lineSpacing();
    // 10 % of 1024 (102.4) and of 768 (76.8), as picProcess uses them.
    const int x = 102;
    const int y = 77;
    // Cuts one line-spacing band per line, so each band holds the ink of one line only.
    const QRect first = paintedBox(slide.copy(0, y, 1024, int(spacing)), kBlack).translated(0, y);
    const QRect second = paintedBox(slide.copy(0, y + int(spacing), 1024, int(spacing)), kBlack)
                             .translated(0, y + int(spacing));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(first.left(), second.left());
    EXPECT_GE(first.left(), x);
    EXPECT_LE(first.left(), x + 4);
    // Line two starts one line spacing below line one, within a pixel of rounding.
    EXPECT_NEAR(second.top() - first.top(), spacing, 1.0);
}

TEST_F(TextOverlays, InvisibleOrNullVisibleOverlaysDrawNothing) {
    QVariantMap hidden = overlay(10, 10, QStringLiteral("hidden"));
    hidden[QStringLiteral("Visible")] = 0;
    QVariantMap nullVisible = overlay(50, 50, QStringLiteral("null"));
    nullVisible[QStringLiteral("Visible")] = QVariant();
    // Both Visible = 0 and a null Visible leave the slide black.
    EXPECT_EQ(paintedBox(draw({hidden, nullVisible}), kBlack), QRect());
}

TEST_F(TextOverlays, NullColumnsKeepThePreviousFontAndColour) {
    QVariantMap first = overlay(0, 0, QStringLiteral("I"));
    first[QStringLiteral("ForeColor")] = 0x000000FF; // red
    first[QStringLiteral("FontSize")] = 30.5;
    first[QStringLiteral("FontBold")] = 1;
    QVariantMap second = overlay(50, 50, QStringLiteral("I"));
    // With no ForeColor the second overlay reads it as null, so it keeps the red of the first
    // overlay.
    second.remove(QStringLiteral("ForeColor")); // stays null
    const QImage slide = draw({first, second});
    EXPECT_EQ(picProcess.foreColor(), 0x000000FFu);
    // The font size and bold set by the first overlay are still in force after both overlays are
    // drawn.
    EXPECT_DOUBLE_EQ(picProcess.font().pointSizeF(), 30.5);
    EXPECT_TRUE(picProcess.font().bold());
    const QRect lower = paintedBox(slide.copy(0, 384, 1024, 384), kBlack);
    ASSERT_FALSE(lower.isEmpty());
    bool red = false;
    for (int y = lower.top(); y <= lower.bottom() && !red; ++y)
        for (int x = lower.left(); x <= lower.right(); ++x)
            red = red || slide.pixel(x, 384 + y) == kRed;
    EXPECT_TRUE(red);
}

TEST_F(TextOverlays, HostileOverlaysAreDrawnOrSkippedWithoutHarm) {
    // Two million characters are more than kMaxOverlayTextRead, so only a prefix is read.
    QVariantMap huge = overlay(0, 0, QString(2'000'000, QLatin1Char('W')));
    huge[QStringLiteral("FontSize")] = 1e9;
    // 100,000 lines of text must be drawn without failing.
    QVariantMap manyLines = overlay(0, 0, QStringLiteral("x\r\n").repeated(100'000));
    QVariantMap farAway = overlay(1e308, -1e308, QStringLiteral("far"));
    QVariantMap notNumbers = overlay(0, 0, QStringLiteral("ok"));
    notNumbers[QStringLiteral("X_percent")] = QStringLiteral("left");
    notNumbers[QStringLiteral("FontSize")] = QStringLiteral("big");
    notNumbers[QStringLiteral("ForeColor")] = QStringLiteral("red");
    // Rows that cannot be used must be skipped, while the others still draw.
    const QImage slide = draw({huge, manyLines, farAway, notNumbers});
    EXPECT_FALSE(paintedBox(slide, kBlack).isEmpty());
    // A size of 1e9 must not pass kMaxFontPoints into the font.
    EXPECT_LE(picProcess.font().pointSizeF(), kMaxFontPoints);
}

} // namespace
