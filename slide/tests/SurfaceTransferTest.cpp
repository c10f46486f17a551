/*
 * Checks Surface::bitBlt, alphaBlend and clearAndBlend against simple reference models. For bitBlt
 * the model clips pixel by pixel. For blending, each byte is compared with exact floating-point
 * arithmetic. For clearAndBlend, the one-pass result is compared with clear() followed by separate
 * alphaBlend calls. The parameterised cases cover partial clipping, negative origins, empty and
 * negative sizes, and source and destination on the same surface. The rejection tests check the
 * return value and also that no pixel changed.
 */
#include <slide/Surface.h>
#include <testsupport/TestImages.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace picbook {
namespace {

using picbook::testing::patterned;

// The destination origin is dx,dy, the size is w,h, and the source origin is sx,sy.
struct BlitCase {
    const char *name;
    int dx, dy, w, h, sx, sy;
};

// Straightforward per-pixel model of the transfer, bounds checked pixel by pixel.
QImage modelBlit(QImage dest, const QImage &src, const BlitCase &c, RasterOp op) {
    // A zero or negative w or h runs no iterations, so the model leaves dest unchanged.
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            const QPoint s(c.sx + i, c.sy + j), d(c.dx + i, c.dy + j);
            // Points outside either image are skipped one at a time, so any rectangle, even one
            // wholly off-image, yields a valid expectation.
            if (!src.rect().contains(s) || !dest.rect().contains(d))
                continue;
            const QRgb a = dest.pixel(d), b = src.pixel(s);
            // SrcAnd and SrcPaint combine whole QRgb values. Any op that is neither SrcCopy nor
            // SrcAnd is modelled as OR.
            dest.setPixel(d, op == RasterOp::SrcCopy  ? b
                             : op == RasterOp::SrcAnd ? (a & b)
                                                      : (a | b));
        }
    return dest;
}

class BitBltTest : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BitBltTest, EveryOperationMatchesThePixelModel) {
    const BlitCase c = GetParam();
    for (RasterOp op : {RasterOp::SrcCopy, RasterOp::SrcAnd, RasterOp::SrcPaint}) {
        // Fresh images for each op, because bitBlt writes into dest.
        Surface dest = patterned(QSize(9, 7), 40);
        const Surface src = patterned(QSize(6, 5), 90);
        const QImage expected = modelBlit(dest.image(), src.image(), c, op);
        // Clipped, empty and negative-size cases must still return true.
        ASSERT_TRUE(Surface::bitBlt(dest, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy, op));
        EXPECT_EQ(dest.image(), expected) << c.name << " op " << static_cast<quint32>(op);
    }
}

// In srcNegative, reads start at (-2,-3), so only i 2..4 and j 3..4 are in the source. These land
// at dest x 5..7 and y 6..7, and only row 6 fits the 7-high image. In nothingLeft, dx 20 is past
// the 9-wide dest.
INSTANTIATE_TEST_SUITE_P(Rects, BitBltTest,
                         ::testing::Values(BlitCase{"inside", 1, 2, 3, 2, 2, 1},
                                           BlitCase{"whole", 0, 0, 6, 5, 0, 0},
                                           BlitCase{"destLeftTopOutside", -2, -1, 5, 4, 0, 0},
                                           BlitCase{"srcNegative", 3, 3, 5, 5, -2, -3},
                                           BlitCase{"pastBothEdges", 6, 4, 10, 10, 2, 1},
                                           BlitCase{"nothingLeft", 20, 0, 3, 3, 0, 0},
                                           BlitCase{"emptySize", 1, 1, 0, 3, 0, 0},
                                           BlitCase{"negativeSize", 1, 1, -3, 3, 0, 0}),
                         [](const auto &param) { return std::string(param.param.name); });

// Source and destination origins for a fixed 6x4 copy within one 8x6 surface. Every shift keeps
// both rectangles inside the surface.
struct OverlapCase {
    const char *name;
    int dx, dy, sx, sy;
};

class SameSurfaceBlitTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(SameSurfaceBlitTest, OverlappingCopyReadsTheOriginalPixels) {
    const OverlapCase c = GetParam();
    for (RasterOp op : {RasterOp::SrcCopy, RasterOp::SrcAnd, RasterOp::SrcPaint}) {
        Surface s = patterned(QSize(8, 6), 25);
        const BlitCase rect{c.name, c.dx, c.dy, 6, 4, c.sx, c.sy};
        // The model reads from a copy, so it sees the pixels as they were before the transfer.
        // bitBlt on one surface must match this even where the rectangles overlap.
        const QImage expected = modelBlit(s.image(), s.image().copy(), rect, op);
        ASSERT_TRUE(Surface::bitBlt(s, c.dx, c.dy, 6, 4, s, c.sx, c.sy, op));
        EXPECT_EQ(s.image(), expected) << c.name << " op " << static_cast<quint32>(op);
    }
}

INSTANTIATE_TEST_SUITE_P(Shifts, SameSurfaceBlitTest,
                         ::testing::Values(OverlapCase{"right", 2, 1, 0, 1},
                                           OverlapCase{"left", 0, 1, 2, 1},
                                           OverlapCase{"down", 1, 2, 1, 0},
                                           OverlapCase{"up", 1, 0, 1, 2},
                                           OverlapCase{"downRight", 2, 2, 1, 1}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(BitBlt, UnknownOperationIsRejectedAndChangesNothing) {
    Surface dest = patterned(QSize(4, 4), 1);
    const QImage before = dest.image();
    const Surface src = patterned(QSize(4, 4), 2);
    // A value that is none of the three operations must return false before any pixel is written.
    EXPECT_FALSE(Surface::bitBlt(dest, 0, 0, 4, 4, src, 0, 0, static_cast<RasterOp>(0x00660046u)));
    EXPECT_EQ(dest.image(), before);
}

// Every byte pair and every alpha: each byte must be the exact
// dest + (src - dest) * a / 255 rounded to nearest (never a tie: 255 is odd).
// Rows of 263 pixels run through the wide blocks, a narrow block and single
// bytes of the row kernel.
TEST(AlphaBlend, EveryAlphaAndBytePairIsTheRoundedExactBlend) {
    constexpr int width = 263;
    Surface src(QSize(width, 256));
    Surface base(QSize(width, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < width; ++x) {
            // Source red is x&255 and base red is y, so the red channel meets every source and
            // base byte pair.
            src.imageRef().setPixel(x, y, qRgb(x & 255, 255 - (x & 255), (x * 37) & 255));
            base.imageRef().setPixel(x, y, qRgb(y, (y * 91) & 255, 255 - y));
        }
    Surface dest(QSize(width, 256));
    int wrong = 0;
    for (int a = 0; a <= 255; ++a) {
        // Restores the base before each alpha, because alphaBlend writes into dest in place.
        Surface::bitBlt(dest, 0, 0, width, 256, base, 0, 0, RasterOp::SrcCopy);
        ASSERT_TRUE(Surface::alphaBlend(dest, dest.image().rect(), src, src.image().rect(), a));
        for (int y = 0; y < 256; ++y) {
            const uchar *s = src.image().constScanLine(y);
            const uchar *d = base.image().constScanLine(y);
            const uchar *got = dest.image().constScanLine(y);
            // Covers all four bytes of each pixel, including alpha.
            for (int i = 0; i < width * 4; ++i) {
                // For example, d=10, s=20, a=1 gives 10.039, which rounds to 10. And d=0, s=255,
                // a=128 gives exactly 128.
                const double exact = d[i] + (s[i] - d[i]) * a / 255.0;
                // Mismatches are counted so one check reports them, instead of one failure per
                // byte.
                wrong += got[i] != static_cast<int>(std::lround(exact));
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(AlphaBlend, EndpointsGiveEitherPictureExactly) {
    const Surface src = patterned(QSize(5, 4), 3);
    for (int a : {0, 255}) {
        Surface dest = patterned(QSize(5, 4), 60);
        const QImage before = dest.image();
        ASSERT_TRUE(Surface::alphaBlend(dest, QRect(0, 0, 5, 4), src, QRect(0, 0, 5, 4), a));
        // Alpha 0 must leave dest as it was, and 255 must copy the source exactly.
        EXPECT_EQ(dest.image(), a == 0 ? before : src.image());
    }
}

TEST(AlphaBlend, StretchingTakesTheNearestSourcePixel) {
    Surface src(QSize(4, 2));
    const std::array<QRgb, 4> colours{qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0),
                                      qRgb(40, 0, 0)};
    for (int x = 0; x < 4; ++x) {
        src.imageRef().setPixel(x, 0, colours[x]);
        src.imageRef().setPixel(x, 1, colours[3 - x]);
    }
    // Enlarged 2x: each source pixel covers two destination pixels.
    Surface big(QSize(8, 4));
    // Rectangles of different sizes make alphaBlend scale: here 4x2 is stretched to 8x4.
    ASSERT_TRUE(Surface::alphaBlend(big, QRect(0, 0, 8, 4), src, QRect(0, 0, 4, 2), 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(big.image().pixel(x, y), src.image().pixel(x / 2, y / 2)) << x << "," << y;
    // Halved: destination pixel centres fall on source columns 1 and 3.
    Surface small(QSize(2, 1));
    // A black start, so at alpha 128 the result is just the scaled source.
    small.setBackColor(0);
    ASSERT_TRUE(Surface::alphaBlend(small, QRect(0, 0, 2, 1), src, QRect(0, 0, 4, 1), 255));
    EXPECT_EQ(small.image().pixel(0, 0), colours[1]);
    EXPECT_EQ(small.image().pixel(1, 0), colours[3]);
    // Stretched pixels blend like unstretched ones.
    small.setBackColor(0);
    ASSERT_TRUE(Surface::alphaBlend(small, QRect(0, 0, 2, 1), src, QRect(0, 0, 4, 1), 128));
    EXPECT_EQ(qRed(small.image().pixel(1, 0)), 20); // 40 * 128 / 255 = 20.08
}

// accepted is the return value alphaBlend must give. In every case the image must stay unchanged.
struct RejectCase {
    const char *name;
    QRect dest, src;
    int alpha;
    bool accepted;
};

TEST(AlphaBlend, ArgumentsOutsideTheRulesAreRejectedAndChangeNothing) {
    // Alpha must be 0..255, and the source rectangle must lie inside the source: (1,0,4,4) reaches
    // x=4 in a 4-wide image. A negative size is refused. An empty destination, or one wholly off
    // the image, is accepted but draws nothing.
    const RejectCase cases[] = {
        {"alphaTooBig", QRect(0, 0, 4, 4), QRect(0, 0, 4, 4), 256, false},
        {"alphaNegative", QRect(0, 0, 4, 4), QRect(0, 0, 4, 4), -1, false},
        {"srcOutsideSource", QRect(0, 0, 4, 4), QRect(1, 0, 4, 4), 100, false},
        {"negativeWidth", QRect(0, 0, -2, 4), QRect(0, 0, 4, 4), 100, false},
        {"emptyDest", QRect(0, 0, 0, 4), QRect(0, 0, 4, 4), 100, true},
        {"destOutsideImage", QRect(10, 10, 4, 4), QRect(0, 0, 4, 4), 100, true},
    };
    const Surface src = patterned(QSize(4, 4), 9);
    for (const auto &c : cases) {
        Surface dest = patterned(QSize(4, 4), 70);
        const QImage before = dest.image();
        EXPECT_EQ(Surface::alphaBlend(dest, c.dest, src, c.src, c.alpha), c.accepted) << c.name;
        EXPECT_EQ(dest.image(), before) << c.name;
    }
}

TEST(AlphaBlend, DestinationIsClippedToTheImage) {
    const Surface src = patterned(QSize(4, 4), 9);
    Surface dest = patterned(QSize(4, 4), 70);
    const QImage before = dest.image();
    // The rectangle (2,-1,4,4) is clipped to x 2..3 and y 0..2. The clipped-off part drops its
    // source pixels instead of rescaling the rest.
    ASSERT_TRUE(Surface::alphaBlend(dest, QRect(2, -1, 4, 4), src, QRect(0, 0, 4, 4), 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool covered = x >= 2 && y <= 2;
            // Dest (x,y) takes source (x-2, y+1). For example, (2,0) gets source (0,1).
            EXPECT_EQ(dest.image().pixel(x, y),
                      covered ? src.image().pixel(x - 2, y + 1) : before.pixel(x, y))
                << x << "," << y;
        }
}

// The one-pass form must give the same pixels as clear() and the blends one
// after the other, both when the rectangles tile the picture and when not.
TEST(ClearAndBlend, MatchesClearFollowedByEachBlend) {
    // The layouts are one full rectangle, three tiling columns, two tiling rows, a partial
    // rectangle, a stretched one, and two rectangles overlapping on x 4..5. In the overlap case
    // order matters, since the second blends over the first.
    const std::vector<std::vector<BlendRect>> layouts = {
        {{QRect(0, 0, 10, 6), QRect(0, 0, 10, 6), 77}},
        {{QRect(0, 0, 3, 6), QRect(0, 0, 3, 6), 255},
         {QRect(3, 0, 4, 6), QRect(3, 0, 4, 6), 100},
         {QRect(7, 0, 3, 6), QRect(7, 0, 3, 6), 0}},
        {{QRect(0, 0, 10, 2), QRect(0, 0, 10, 2), 30},
         {QRect(0, 2, 10, 4), QRect(0, 2, 10, 4), 200}},
        {{QRect(2, 1, 5, 3), QRect(2, 1, 5, 3), 128}},  // partial
        {{QRect(0, 0, 10, 6), QRect(0, 0, 5, 3), 128}}, // stretched
        {{QRect(0, 0, 6, 6), QRect(0, 0, 6, 6), 90}, {QRect(4, 0, 6, 6), QRect(4, 0, 6, 6), 60}},
    };
    const Surface src = patterned(QSize(10, 6), 120);
    for (size_t k = 0; k < layouts.size(); ++k) {
        Surface fused = patterned(QSize(10, 6), 5);
        // Both surfaces use their own patterned image as the picture that clear() restores.
        fused.keepImageAsPicture();
        fused.imageRef().fill(0xFF123456u); // drawing that clear() must undo
        Surface stepwise = patterned(QSize(10, 6), 5);
        stepwise.keepImageAsPicture();
        stepwise.clear();
        for (const auto &r : layouts[k])
            ASSERT_TRUE(Surface::alphaBlend(stepwise, r.dest, src, r.src, r.alpha));
        // clearAndBlend must do the clearing itself, because fused was never cleared.
        ASSERT_TRUE(fused.clearAndBlend(src, layouts[k]));
        EXPECT_EQ(fused.image(), stepwise.image()) << "layout " << k;
    }
}

TEST(ClearAndBlend, StopsAtTheFirstRejectedRectangle) {
    const Surface src = patterned(QSize(4, 4), 120);
    Surface dest = patterned(QSize(4, 4), 5);
    dest.keepImageAsPicture();
    const std::vector<BlendRect> rects = {{QRect(0, 0, 2, 4), QRect(0, 0, 2, 4), 255},
                                          {QRect(2, 0, 2, 4), QRect(2, 0, 2, 4), 300}};
    // The second rectangle's alpha of 300 is outside 0..255.
    EXPECT_FALSE(dest.clearAndBlend(src, rects));
    // The first rectangle was already blended at alpha 255, so it shows the source.
    EXPECT_EQ(dest.image().pixel(0, 0), src.image().pixel(0, 0));
    // Inside the rejected rectangle the surface shows the cleared picture. So the clear happened,
    // but that rectangle was not blended.
    EXPECT_EQ(dest.image().pixel(3, 3), dest.picture().pixel(3, 3));
}

} // namespace
} // namespace picbook
