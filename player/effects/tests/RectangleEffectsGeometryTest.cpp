// Geometry of the Drag, Mask, Shutter and Matrix transitions: the rectangles
// each step copies, checked against hand-worked cases.
#include <player/effects/DragEffect.h>
#include <player/effects/MaskEffect.h>
#include <player/effects/MatrixEffect.h>
#include <player/effects/ShutterEffect.h>

#include <gtest/gtest.h>

#include <vector>

using namespace picbook;

namespace {

// Describes one drag step: the variant, the step number, pixels moved per step in x and y, wt and
// ht as the picture size, and the four expected copies, each a destination and source, for the old
// slide and the new.
struct DragCase {
    const char *what;
    int variant;
    int step;
    double fx, fy, wt, ht;
    DragStep expected;
};

TEST(DragGeometry, StepCopiesMatchWorkedCases) {
    // In the last right step the old copy shrinks to width 0 at x = 800. At 81 pixels, 40.5 per
    // step rounds to 40 for both the shift and the width, so column 80 is in neither copy.
    const std::vector<DragCase> cases = {
        {"right, step 1 of 800 on 800 px: old shifted 1 px, new's last column at left",
         0,
         1,
         1.0,
         0.75,
         800,
         600,
         {QRect(1, 0, 799, 600), QPoint(0, 0), QRect(0, 0, 1, 600), QPoint(799, 0)}},
        {"right, last step: new slide fills the picture",
         0,
         800,
         1.0,
         0.75,
         800,
         600,
         {QRect(800, 0, 0, 600), QPoint(0, 0), QRect(0, 0, 800, 600), QPoint(0, 0)}},
        {"up: new slide enters at the bottom edge, its top rows first",
         2,
         1,
         8.0,
         10.0,
         80,
         60,
         {QRect(0, 0, 80, 50), QPoint(0, 10), QRect(0, 50, 80, 10), QPoint(0, 0)}},
        {"right-down halfway: old in the bottom-right quarter, new's bottom-right quarter "
         "top-left",
         7,
         400,
         1.0,
         0.75,
         800,
         600,
         {QRect(400, 300, 400, 300), QPoint(0, 0), QRect(0, 0, 400, 300), QPoint(400, 300)}},
        {"left-up: old moves up-left, new enters at the bottom-right corner",
         3,
         1,
         20.0,
         15.0,
         80,
         60,
         {QRect(0, 0, 60, 45), QPoint(20, 15), QRect(60, 45, 20, 15), QPoint(0, 0)}},
        {"odd width: 40.5 and 40.5 both round to 40",
         0,
         1,
         40.5,
         0,
         81,
         60,
         {QRect(40, 0, 40, 60), QPoint(0, 0), QRect(0, 0, 40, 60), QPoint(40, 0)}},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with the case text.
        SCOPED_TRACE(c.what);
        const DragStep s = dragStep(c.variant, c.step, c.fx, c.fy, c.wt, c.ht);
        EXPECT_EQ(s.oldDest, c.expected.oldDest);
        EXPECT_EQ(s.oldSource, c.expected.oldSource);
        EXPECT_EQ(s.newDest, c.expected.newDest);
        EXPECT_EQ(s.newSource, c.expected.newSource);
    }
}

// dragGaps returns a fixed array of rectangles plus a count, and only the first count entries are
// gaps.
TEST(DragGeometry, GapsAreWhatNeitherCopyCovers) {
    struct Case {
        const char *what;
        DragStep step;
        int width, height;
        std::vector<QRect> gaps;
    };
    const std::vector<Case> cases = {
        {"straight direction covers everything", dragStep(0, 10, 1.0, 0.75, 80, 60), 80, 60, {}},
        {"diagonal leaves two strips",
         dragStep(7, 400, 1.0, 0.75, 800, 600),
         800,
         600,
         {QRect(400, 0, 400, 300), QRect(0, 300, 400, 300)}},
        {"rounding leaves the last column",
         dragStep(0, 1, 40.5, 0, 81, 60),
         81,
         60,
         {QRect(80, 0, 1, 60)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QSize size(c.width, c.height);
        // All three size arguments get the same picture size in these cases.
        const DragGaps g = dragGaps(c.step, size, size, size);
        const std::vector<QRect> got(g.rects.begin(), g.rects.begin() + g.count);
        EXPECT_EQ(got, c.gaps);
    }
}

// These helpers record which slide a mask copy reads from.
MaskCopy fromNew(QRect dest, QPoint source) {
    return {MaskCopy::From::NewSlide, dest, source};
}
MaskCopy fromOld(QRect dest, QPoint source) {
    return {MaskCopy::From::OldSlide, dest, source};
}

TEST(MaskGeometry, StepCopiesMatchWorkedCases) {
    struct Case {
        const char *what;
        int variant;
        long long step;
        MaskGeometry g;
        std::vector<MaskCopy> copies;
    };
    // Width and height appear twice, followed by the pixels moved per step in x and y.
    const MaskGeometry wide{800, 600, 800, 600, 2.0, 1.5}; // T = 400
    const MaskGeometry small{80, 60, 80, 60, 20.0, 15.0};  // T = 4
    const MaskGeometry odd{81, 60, 81, 60, 40.5, 30.0};    // T = 2
    // Door variants first copy the whole new slide, then the old halves on top, so the shrinking
    // halves are what still hides it; at step 2 of 4 each half is 40 - 20 = 20 wide. Closing doors
    // at 40.5 per step round to 40, so step 1 fills 0..19 and 61..80 and the last step fills
    // 0..79, leaving column 80 as step 1 left it. Up and down, 30 - 7.5 = 22.5 rounds to 22 and
    // 7.5 rounds to 8.
    const std::vector<Case> cases = {
        {"slide right, step 1: new's rightmost 2 columns at the left edge",
         0,
         1,
         wide,
         {fromNew(QRect(0, 0, 2, 600), QPoint(798, 0))}},
        {"slide right, last step: the whole slide",
         0,
         400,
         wide,
         {fromNew(QRect(0, 0, 800, 600), QPoint(0, 0))}},
        {"left-up enters at the bottom-right corner",
         3,
         1,
         small,
         {fromNew(QRect(60, 45, 20, 15), QPoint(0, 0))}},
        {"down enters at the top edge", 6, 1, small, {fromNew(QRect(0, 0, 80, 15), QPoint(0, 45))}},
        {"doors open sideways halfway",
         8,
         2,
         small,
         {fromNew(QRect(0, 0, 80, 60), QPoint(0, 0)), fromOld(QRect(0, 0, 20, 60), QPoint(20, 0)),
          fromOld(QRect(60, 0, 20, 60), QPoint(40, 0))}},
        {"doors open sideways at the end: both halves 0 wide",
         8,
         4,
         small,
         {fromNew(QRect(0, 0, 80, 60), QPoint(0, 0)), fromOld(QRect(0, 0, 0, 60), QPoint(40, 0)),
          fromOld(QRect(80, 0, 0, 60), QPoint(40, 0))}},
        {"doors close sideways, odd width: the halves miss the middle column",
         9,
         1,
         odd,
         {fromNew(QRect(0, 0, 20, 60), QPoint(20, 0)),
          fromNew(QRect(61, 0, 20, 60), QPoint(40, 0))}},
        {"doors close sideways, odd width, last step: column 80 is missed",
         9,
         2,
         odd,
         {fromNew(QRect(0, 0, 40, 60), QPoint(0, 0)),
          fromNew(QRect(40, 0, 40, 60), QPoint(40, 0))}},
        {"doors open up and down",
         10,
         1,
         small,
         {fromNew(QRect(0, 0, 80, 60), QPoint(0, 0)), fromOld(QRect(0, 0, 80, 22), QPoint(0, 8)),
          fromOld(QRect(0, 38, 80, 22), QPoint(0, 30))}},
        {"doors close up and down",
         11,
         2,
         small,
         {fromNew(QRect(0, 0, 80, 15), QPoint(0, 15)),
          fromNew(QRect(0, 45, 80, 15), QPoint(0, 30))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const MaskStep s = maskStep(c.variant, c.step, c.g);
        // ASSERT on the count so that no copy past the end is indexed.
        ASSERT_EQ(s.count, static_cast<int>(c.copies.size()));
        for (int k = 0; k < s.count; ++k) {
            const MaskCopy &got = s.copies[static_cast<size_t>(k)];
            const MaskCopy &want = c.copies[static_cast<size_t>(k)];
            EXPECT_EQ(got.from, want.from) << "copy " << k;
            EXPECT_EQ(got.dest, want.dest) << "copy " << k;
            EXPECT_EQ(got.source, want.source) << "copy " << k;
        }
    }
}

TEST(ShutterGeometry, EvenSlatsGrowAThirdOfAPixelPerStep) {
    // 30 slats, 80 steps, 800 px: 800 / 2400 px per step.
    const ShutterGeometry g{0, false, 30, 800, 600, 800.0 / 2400, 0};
    // The width is the rounded growth: 1/3 rounds to 0 and 2/3 to 1. Slat 2 is anchored at 800 /
    // 30 = 26.67, rounded to 27, and grows 5/3, rounded to 2. Slat 30 is at 29 × 26.67 = 773.3 and
    // grows 80/3 = 26.67, rounded to 27.
    EXPECT_EQ(shutterSlat(g, 1, 1), QRect(0, 0, 0, 600));
    EXPECT_EQ(shutterSlat(g, 1, 2), QRect(0, 0, 1, 600));
    EXPECT_EQ(shutterSlat(g, 2, 5), QRect(27, 0, 2, 600)); // anchor 26.67
    EXPECT_EQ(shutterSlat(g, 30, 80), QRect(773, 0, 27, 600));
}

TEST(ShutterGeometry, AnchorsRoundHalvesToEven) {
    // Slots of 12.5 put the anchors on halves, which round to the even neighbour.
    const ShutterGeometry g{0, false, 80, 1000, 600, 1000.0 / 80, 0}; // T = 1
    EXPECT_EQ(shutterSlat(g, 2, 1).left(), 12);                       // 12.5
    EXPECT_EQ(shutterSlat(g, 4, 1).left(), 38);                       // 37.5
    EXPECT_EQ(shutterSlat(g, 80, 1).left(), 988);                     // 987.5
}

TEST(ShutterGeometry, GradedLeftwardsSlatsFillTheirSlotsFromTheRightEnd) {
    // 4 slats of 20 px, 10 steps, graded: slat 4 opens fastest.
    const ShutterGeometry g{2, true, 4, 80, 60, 80.0 / 40, 0};
    std::vector<long long> firstFull;
    for (long long j = 1; j <= 4; ++j) {
        long long step = 1;
        // Advances until the slat first reaches its full 20 pixels.
        while (shutterSlat(g, j, step).width() < 20)
            ++step;
        firstFull.push_back(step);
        // A leftwards slat keeps its right edge on its slot's right edge.
        const QRect r = shutterSlat(g, j, step);
        // The right edge is allowed one pixel of rounding.
        EXPECT_NEAR(r.left() + r.width(), 20 * j, 1) << "slat " << j;
    }
    EXPECT_EQ(firstFull, (std::vector<long long>{10, 7, 6, 5}));
}

TEST(ShutterGeometry, OneHorizontalSlatOpensDownOverTheWholeHeight) {
    // dy = 60 / 6 gives 10 rows per step, and the slat spans the full width.
    const ShutterGeometry g{1, false, 1, 80, 60, 0, 60.0 / 6}; // T = 6
    for (long long i = 1; i <= 6; ++i)
        EXPECT_EQ(shutterSlat(g, 1, i), QRect(0, 0, 80, static_cast<int>(10 * i)));
}

TEST(MatrixGeometry, CellsMatchWorkedCases) {
    // Defaults on 800 x 600: 20 x 20 cells of 40 x 30, 30 steps.
    auto defaults = [](int v) {
        // The fields are variant, cells across and down, width, height, and growth per step in x
        // and y. Growth of 800 / 600 = 1.33 and 600 / 600 = 1 takes 30 steps to fill a 40 × 30
        // cell.
        return MatrixGeometry{v, 20, 20, 800, 600, 800.0 / 600, 600.0 / 600};
    };
    struct Case {
        const char *what;
        MatrixGeometry g;
        long long i, j, s;
        QRect expected;
    };
    // Step 1 grows 1.33 × 1, rounded to 1 × 1, and step 3 gives 4 × 3. At step 15 a cell grows 20
    // × 15. Cell (2, 1) grows from its right edge at 80, so it starts at 60. Cell (1, 2) spans y
    // 30..60, so it starts at 45. Cell (2, 3) ends at (80, 90), so it starts at (60, 75). One 80 ×
    // 60 cell growing 20 × 15 per step is 40 × 30 at step 2, right-aligned at 40.
    const std::vector<Case> cases = {
        {"first step grows 1.33 x 1", defaults(0), 1, 1, 1, QRect(0, 0, 1, 1)},
        {"third step", defaults(0), 1, 1, 3, QRect(0, 0, 4, 3)},
        {"last step fills the first cell", defaults(0), 1, 1, 30, QRect(0, 0, 40, 30)},
        {"last step fills the last cell", defaults(0), 20, 20, 30, QRect(760, 570, 40, 30)},
        {"top-right: grows leftwards from the cell's right edge", defaults(1), 2, 1, 15,
         QRect(60, 0, 20, 15)},
        {"bottom-left: grows up from the cell's bottom edge", defaults(2), 1, 2, 15,
         QRect(0, 45, 20, 15)},
        {"bottom-right: ends at the cell's bottom-right corner", defaults(3), 2, 3, 15,
         QRect(60, 75, 20, 15)},
        {"one cell from the top-right corner of the whole picture",
         MatrixGeometry{1, 1, 1, 80, 60, 80.0 / 4, 60.0 / 4}, 1, 1, 2, QRect(40, 0, 40, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(matrixCell(c.g, c.i, c.j, c.s), c.expected);
    }
}

TEST(Spans, SubtractLeavesTheRunsOutsideTheCut) {
    // subtract returns up to two spans with a count. Cutting 3..5 from 0..10 leaves two runs, the
    // second being 5..10. Cutting all of it leaves none, and the empty cut at 10 leaves 0..10
    // whole.
    EXPECT_EQ(subtract(Span{0, 10}, Span{3, 5}).count, 2);
    EXPECT_EQ(subtract(Span{0, 10}, Span{3, 5}).items[1], (Span{5, 10}));
    EXPECT_EQ(subtract(Span{0, 10}, Span{0, 10}).count, 0);
    EXPECT_EQ(subtract(Span{0, 10}, Span{10, 10}).items[0], (Span{0, 10}));
}

} // namespace
