// Frames of the Drag, Mask, Shutter and Matrix transitions as the player runs
// them: through PictureEffect, on small surfaces, in virtual time.
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

namespace picbook::testing {
namespace {

// --- Drag ---

TEST(DragFrames, RightwardsPushesTheOldSlideOnePixelPerStep) {
    // drawFor(0, 8) selects Drag variant 0 of 8, and 80 steps on 80 pixels move one column per
    // step.
    Show show({80, 60}, {drawFor(0, 8)});
    show.setTimes(QStringLiteral("Drag"), 80, 5);
    show.play(QStringLiteral("Drag"));
    // The show records one frame per step plus the framework's final copy.
    ASSERT_EQ(show.frames.size(), 81u);
    const QImage &first = show.step(1);
    // Checking rows 0 and 59 confirms that whole columns move.
    for (int y : {0, 59}) {
        EXPECT_EQ(first.pixel(0, y), gradientNew(79, y)); // the new slide's last column
        EXPECT_EQ(first.pixel(1, y), gradientOld(0, y));
        EXPECT_EQ(first.pixel(79, y), gradientOld(78, y));
    }
    EXPECT_EQ(show.step(80), show.frames.back()); // the new slide in full
}

TEST(DragFrames, UpwardsTheNewSlideEntersAtTheBottomTopRowsFirst) {
    Show show({80, 60}, {drawFor(2, 8)});
    show.setTimes(QStringLiteral("Drag"), 6, 5); // 10 rows per step
    show.play(QStringLiteral("Drag"));
    const QImage &f = show.step(1);
    // Rows 50..59 hold new rows 0..9, and rows 0..49 hold old rows 10..59.
    EXPECT_EQ(f.pixel(7, 50), gradientNew(7, 0));
    EXPECT_EQ(f.pixel(7, 59), gradientNew(7, 9));
    EXPECT_EQ(f.pixel(7, 0), gradientOld(7, 10));
    EXPECT_EQ(f.pixel(7, 49), gradientOld(7, 59));
}

TEST(DragFrames, DiagonalHalfwayShowsQuartersAndTheScreenColour) {
    Show show({80, 60}, {drawFor(7, 8)});
    show.setTimes(QStringLiteral("Drag"), 10, 5);
    show.play(QStringLiteral("Drag"));
    // Step 5 of 10 is a shift of 40 × 30.
    const QImage &f = show.step(5);
    const QRgb screen = colorToRgb(Show::kScreenColor);
    EXPECT_EQ(f.pixel(40, 30), gradientOld(0, 0)); // old: bottom-right quarter
    EXPECT_EQ(f.pixel(79, 59), gradientOld(39, 29));
    EXPECT_EQ(f.pixel(0, 0), gradientNew(40, 30)); // new's bottom-right quarter
    EXPECT_EQ(f.pixel(39, 29), gradientNew(79, 59));
    // Neither copy covers these strips, so they show the screen colour.
    EXPECT_EQ(f.pixel(60, 10), screen); // top-right strip
    EXPECT_EQ(f.pixel(10, 45), screen); // bottom-left strip
}

// --- Mask ---

TEST(MaskFrames, SlidingRightShowsTheNewSlidesRightEdgeFirst) {
    Show show({80, 60}, {drawFor(0, 12)});
    show.setTimes(QStringLiteral("Mask"), 40, 10); // 2 columns per step
    show.play(QStringLiteral("Mask"));
    const QImage &first = show.step(1);
    EXPECT_EQ(first.pixel(0, 5), gradientNew(78, 5));
    EXPECT_EQ(first.pixel(1, 5), gradientNew(79, 5));
    EXPECT_EQ(first.pixel(2, 5), gradientOld(2, 5)); // the old slide stays still
    EXPECT_EQ(show.step(40), show.frames.back());
}

TEST(MaskFrames, OpeningDoorsAreGoneAtTheLastStep) {
    Show show({80, 60}, {drawFor(8, 12)});
    show.setTimes(QStringLiteral("Mask"), 4, 10);
    show.play(QStringLiteral("Mask"));
    const QImage &half = show.step(2); // halves of 20 columns, moved 20 outwards
    // The left door shows old columns 20..39 and the right door old columns 40..59, each pushed 20
    // outwards; the columns 20..59 between them show the new slide.
    EXPECT_EQ(half.pixel(0, 3), gradientOld(20, 3));
    EXPECT_EQ(half.pixel(19, 3), gradientOld(39, 3));
    EXPECT_TRUE(Show::showsNew(half, 20, 3));
    EXPECT_TRUE(Show::showsNew(half, 59, 3));
    EXPECT_EQ(half.pixel(60, 3), gradientOld(40, 3));
    EXPECT_EQ(show.step(4), show.frames.back());
}

TEST(MaskFrames, ClosingDoorsOnAnOddWidthMissTheLastColumn) {
    Show show({81, 60}, {drawFor(9, 12)});
    show.setTimes(QStringLiteral("Mask"), 2, 10);
    show.play(QStringLiteral("Mask"));
    // With T = 2 on 81 columns, each half moves 40.5 per step, rounded to 40.
    const QImage &last = show.step(2);
    EXPECT_TRUE(Show::showsNew(last, 0, 7));
    EXPECT_TRUE(Show::showsNew(last, 79, 7));
    // Step 1's right half reached column 80; the last step misses it, and the
    // framework's final copy corrects it.
    EXPECT_EQ(last.pixel(80, 7), gradientNew(59, 7));
    EXPECT_TRUE(Show::showsNew(show.frames.back(), 80, 7));
}

// --- Shutter ---

int openColumns(const QImage &f, int from, int to, int y) {
    int n = 0;
    for (int x = from; x < to; ++x)
        n += Show::showsNew(f, x, y) ? 1 : 0;
    return n;
}

TEST(ShutterFrames, EvenSlatsOpenRightwardsAlike) {
    Show show({80, 60}, {drawFor(0, 4), 0.75}); // second draw 1: not graded
    show.setTimes(QStringLiteral("Shutter"), 8, 20);
    // Four slats share 80 pixels, 20 columns each.
    show.set(QStringLiteral("Shutter"), QStringLiteral("ShutterBlock(how many shutters)"),
             QStringLiteral("4"));
    show.play(QStringLiteral("Shutter"));
    const QImage &f = show.step(3); // 20 / 8 * 3 = 7.5 -> 8 columns per slat
    for (int slat = 0; slat < 4; ++slat) {
        // Every slat, measured at mid-height, has the same 8 open columns; its first column is
        // open down to the last row and its ninth is still closed at the top.
        EXPECT_EQ(openColumns(f, slat * 20, slat * 20 + 20, 30), 8) << "slat " << slat;
        EXPECT_TRUE(Show::showsNew(f, slat * 20, 59));
        EXPECT_FALSE(Show::showsNew(f, slat * 20 + 8, 0));
    }
}

TEST(ShutterFrames, GradedLeftwardsSlatsFillFromTheRightEnd) {
    Show show({80, 60}, {drawFor(2, 4), 0.25}); // second draw 0: graded
    show.setTimes(QStringLiteral("Shutter"), 10, 20);
    show.set(QStringLiteral("Shutter"), QStringLiteral("ShutterBlock(how many shutters)"),
             QStringLiteral("4"));
    show.play(QStringLiteral("Shutter"));
    const QImage &f = show.step(5);
    // At step 5 of 10, slat 1 opens at the base rate of 20 / 10 = 2 columns per step, 10 in all,
    // while slat 4 is already full.
    EXPECT_EQ(openColumns(f, 60, 80, 0), 20); // slat 4 full
    EXPECT_EQ(openColumns(f, 0, 20, 0), 10);  // slat 1 at base speed
    EXPECT_FALSE(Show::showsNew(f, 0, 0));
    EXPECT_TRUE(Show::showsNew(f, 19, 0)); // opens from its right edge
    EXPECT_EQ(show.step(10), show.frames.back());
}

TEST(ShutterFrames, OneSlatOpensDownOverTheWholePicture) {
    Show show({80, 60}, {drawFor(1, 4), 0.75});
    show.setTimes(QStringLiteral("Shutter"), 6, 20);
    show.set(QStringLiteral("Shutter"), QStringLiteral("ShutterBlock(how many shutters)"),
             QStringLiteral("1"));
    show.play(QStringLiteral("Shutter"));
    // 60 rows in 6 steps is 10 rows per step, so step 2 has opened rows 0..19 and row 20 is still
    // old.
    const QImage &f = show.step(2);
    EXPECT_TRUE(Show::showsNew(f, 0, 19));
    EXPECT_TRUE(Show::showsNew(f, 79, 19));
    EXPECT_EQ(f.pixel(40, 20), gradientOld(40, 20));
    EXPECT_EQ(show.step(6), show.frames.back());
}

// --- Matrix ---

TEST(MatrixFrames, DefaultsFillEveryCellFromItsTopLeft) {
    Show show({80, 60}, {drawFor(0, 4)}); // 20 x 20 cells of 4 x 3, 30 steps
    show.play(QStringLiteral("Matrix"));
    ASSERT_EQ(show.frames.size(), 31u);
    const QImage &f = show.step(15); // 2 x 1.5 -> 2 x 2 of every cell
    // Checks the four corner cells: the inner pixel is new, while the pixels two to the right and
    // two below are still old.
    for (int cx : {0, 76})
        for (int cy : {0, 57}) {
            EXPECT_TRUE(Show::showsNew(f, cx + 1, cy + 1));
            EXPECT_EQ(f.pixel(cx + 2, cy), gradientOld(cx + 2, cy));
            EXPECT_EQ(f.pixel(cx, cy + 2), gradientOld(cx, cy + 2));
        }
    EXPECT_EQ(show.step(30), show.frames.back());
}

TEST(MatrixFrames, BottomRightCellsGrowUpAndLeft) {
    Show show({80, 60}, {drawFor(3, 4)});
    show.setTimes(QStringLiteral("Matrix"), 4, 20);
    show.set(QStringLiteral("Matrix"),
             QStringLiteral("MatrixBlock_X(How many squares at horizontal)"), QStringLiteral("2"));
    show.set(QStringLiteral("Matrix"),
             QStringLiteral("MatrixBlock_Y(How many squares at vertical)"), QStringLiteral("2"));
    show.play(QStringLiteral("Matrix"));
    const QImage &f = show.step(1); // 10 x 7.5 -> 10 x 8 at each cell's bottom-right
    // The first cell spans x 0..39 and y 0..29, so its new part is x 30..39, y 22..29. The last
    // cell reaches (79, 59) the same way, and the far top-left stays old.
    EXPECT_TRUE(Show::showsNew(f, 30, 22));
    EXPECT_TRUE(Show::showsNew(f, 39, 29));
    EXPECT_FALSE(Show::showsNew(f, 29, 29));
    EXPECT_FALSE(Show::showsNew(f, 39, 21));
    EXPECT_TRUE(Show::showsNew(f, 79, 59));
    EXPECT_FALSE(Show::showsNew(f, 0, 0));
}

} // namespace
} // namespace picbook::testing
