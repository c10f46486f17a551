/*
 * Checks Surface's drawing primitives on small images. print places text at the current position
 * and then moves it down one line. Discs and pies are filled within their angles. paintPicture
 * scales a picture into a target rectangle. Colours are set as 0x00BBGGRR values and read back
 * from the image as QRgb, so kRedBgr is expected to show as kRed.
 */
#include <slide/Surface.h>
#include <testsupport/TestImages.h>

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <numbers>

namespace picbook {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr quint32 kBlackBgr = 0x00000000u;
constexpr quint32 kRedBgr = 0x000000FFu;
constexpr QRgb kRed = 0xFFFF0000u;

class SurfaceDrawingTest : public ::testing::Test {
protected:
};

// Rows that hold at least one pixel other than white, as [first, last].
std::pair<int, int> inkRows(const QImage &img, int fromY, int toY) {
    // Both stay -1 when no row in the range holds ink.
    int first = -1, last = -1;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != kWhite) {
                if (first < 0)
                    first = y;
                last = y;
                // One non-white pixel is enough to mark the row, so the rest of it is skipped.
                break;
            }
    return {first, last};
}

TEST_F(SurfaceDrawingTest, PrintedLinesStackOneLineHeightApart) {
    Surface s(QSize(200, 120));
    s.setBackColor(0x00FFFFFFu);
    s.setForeColor(kBlackBgr);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    s.setFont(font);
    s.setCurrentPos(10, 5);
    s.print(QStringLiteral("Hg"));
    const double lineHeight = QFontMetricsF(font, &s.imageRef()).lineSpacing();
    // 12 pt at 96 DPI is 16 px, whatever the screen says.
    EXPECT_NEAR(lineHeight, 16 * 1.15, 16 * 0.3);
    // After print, X returns to 0 and Y moves down one line spacing from the 5 it started at.
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 5 + lineHeight);
    s.setCurrentPos(10, s.currentY());
    s.print(QStringLiteral("Hg"));

    // Rows above split can hold only the first line, and rows from split on only the second.
    const int split = static_cast<int>(5 + lineHeight);
    const auto [top1, bottom1] = inkRows(s.image(), 0, split);
    const auto [top2, bottom2] = inkRows(s.image(), split, 120);
    ASSERT_GE(top1, 5);
    ASSERT_GE(top2, split);
    EXPECT_NEAR(top2 - top1, lineHeight, 1.0);
    EXPECT_NEAR(bottom2 - bottom1, lineHeight, 1.0);
    // Text starts at the current X, with nothing painted left of it.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(s.image().pixel(x, y), kWhite);
}

TEST_F(SurfaceDrawingTest, PrintKeepsTheBackgroundAroundTheGlyphs) {
    Surface s = testing::patterned(QSize(120, 40), 50);
    const QImage before = s.image().copy();
    s.setForeColor(kRedBgr);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    font.setUnderline(true);
    s.setFont(font);
    s.setCurrentPos(4, 2);
    s.print(QStringLiteral("I"));
    int red = 0, changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // kRedBgr set as the fore colour must read back as ARGB red.
            red += s.image().pixel(x, y) == kRed;
            changed += s.image().pixel(x, y) != before.pixel(x, y);
        }
    EXPECT_GT(red, 10);
    // Transparent background: only glyph and underline pixels change.
    EXPECT_LT(changed, 120 * 40 / 4);
    EXPECT_EQ(s.image().pixel(119, 39), before.pixel(119, 39));
}

struct CircleCase {
    const char *name;
    std::optional<std::pair<double, double>> angles;
    // Expected fill at offsets from the centre (right-up, left-up, left-down, right-down).
    std::array<bool, 4> filled;
};

TEST_F(SurfaceDrawingTest, DiscsAndPiesFillTheirQuarters) {
    constexpr double pi = std::numbers::pi;
    const CircleCase cases[] = {
        {"disc", std::nullopt, {true, true, true, true}},
        {"firstQuarter", std::pair{0.0, pi / 2}, {true, false, false, false}},
        {"upperHalf", std::pair{0.0, pi}, {true, true, false, false}},
        {"wrapsPastZero", std::pair{3 * pi / 2, pi / 2}, {true, false, false, true}},
        {"coincidingRadii", std::pair{1.0, 1.0}, {true, true, true, true}},
        {"fullTurnAsFloat", std::pair{0.0, double(float(2 * pi))}, {true, true, true, true}},
    };
    // Points 6 pixels from the centre along each diagonal, well inside radius 15, one in each
    // quarter; angles run anticlockwise from 3 o'clock.
    const QPoint probes[] = {{6, -6}, {-6, -6}, {-6, 6}, {6, 6}};
    for (const auto &c : cases) {
        Surface s(QSize(41, 41));
        s.setBackColor(kBlackBgr);
        s.setFillStyle(FillStyle::Solid);
        s.setFillColor(0x00FFFFFFu);
        // The outline colour matches the white fill, so outline pixels cannot break the pure
        // black-and-white check.
        s.circle(QPointF(20, 20), 15, 0x00FFFFFFu, c.angles);
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(s.image().pixel(QPoint(20, 20) + probes[q]) == kWhite, c.filled[q])
                << c.name << " quarter " << q;
        // (20, 2) is 18 pixels from the centre, outside radius 15.
        EXPECT_EQ(s.image().pixel(20, 2), 0xFF000000u) << c.name; // outside the radius
        for (int y = 0; y < 41; ++y)                              // masks stay pure black and white
            for (int x = 0; x < 41; ++x)
                ASSERT_TRUE(s.image().pixel(x, y) == kWhite || s.image().pixel(x, y) == 0xFF000000u)
                    << c.name;
    }
}

TEST_F(SurfaceDrawingTest, PieDrawsBothRadiiInTheOutlineColour) {
    Surface s(QSize(41, 41));
    s.setBackColor(kBlackBgr);
    s.setFillStyle(FillStyle::Transparent);
    s.circle(QPointF(20, 20), 15, kRedBgr, std::pair{0.0, std::numbers::pi / 2});
    // (28, 20) lies 8 pixels right of the centre on the 0 radius; (20, 12) lies 8 pixels up on the
    // π/2 radius.
    EXPECT_EQ(s.image().pixel(28, 20), kRed);        // radius along 3 o'clock
    EXPECT_EQ(s.image().pixel(20, 12), kRed);        // radius along 12 o'clock
    // A point inside the quarter stays black, because the fill style is transparent.
    EXPECT_EQ(s.image().pixel(26, 14), 0xFF000000u); // not filled
}

TEST_F(SurfaceDrawingTest, PaintedPictureIsScaledIntoTheTarget) {
    QImage quarters(QSize(2, 2), QImage::Format_RGB32);
    quarters.setPixel(0, 0, 0xFFFF0000u);
    quarters.setPixel(1, 0, 0xFF00FF00u);
    quarters.setPixel(0, 1, 0xFF0000FFu);
    quarters.setPixel(1, 1, 0xFFFFFFFFu);
    Surface s(QSize(30, 30));
    s.setBackColor(kBlackBgr);
    // Each source pixel maps to a 10 x 10 block of the 20 x 20 target at (5, 5), so (7, 7) and
    // (22, 22) fall in opposite blocks.
    s.paintPicture(quarters, QRect(5, 5, 20, 20));
    EXPECT_EQ(s.image().pixel(7, 7), 0xFFFF0000u);
    EXPECT_EQ(s.image().pixel(22, 7), 0xFF00FF00u);
    EXPECT_EQ(s.image().pixel(7, 22), 0xFF0000FFu);
    EXPECT_EQ(s.image().pixel(22, 22), 0xFFFFFFFFu);
    // (2, 2) lies outside the target and stays black.
    EXPECT_EQ(s.image().pixel(2, 2), 0xFF000000u);
    // A strong reduction averages: fine stripes become their mean grey.
    QImage stripes(QSize(400, 400), QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 400; ++y)
            stripes.setPixel(x, y, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    s.paintPicture(stripes, QRect(0, 0, 10, 10));
    // The reduction is 40 : 1 across alternating black and white columns, so the result must
    // average to about 128, not copy one stripe.
    EXPECT_NEAR(qGray(s.image().pixel(5, 5)), 128, 8);
}

} // namespace
} // namespace picbook
