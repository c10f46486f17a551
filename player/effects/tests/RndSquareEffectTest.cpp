/*
 * Checks the random-squares transition from its pure helpers up to a full run. squareRect maps a
 * 1-based cell number to the rectangle it copies, squareRefreshInterval gives how many squares go
 * between screen refreshes, and squareOrder turns one random draw per cell into a visiting order.
 * The effect tests then run RndSquareEffect in an EffectHarness with fixed draws and settings.
 * They check frames, refreshes, clock ticks and written-back defaults, and the bad-grid cases go
 * through FrameworkRun so that the framework's final copy is included.
 */
#include <player/effects/RndSquareEffect.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace picbook {
namespace {

using testing::EffectHarness;

const QString kSection = QStringLiteral("RndSquare");
const QString kColumnsKey = QStringLiteral("RndSquareNumber_X(How many squares at horizontal)");
// The default-grid test requires the written-back key to match this string exactly as it stands.
const QString kRowsKey = QStringLiteral("RndSquareNumber_Y(How many squares at vertical");

TEST(RndSquareGeometry, CellsRunDownEachColumnAndOverlapByOnePixel) {
    // 40 × 30 cells on 800 × 600 are 20 × 20 each and are copied as 21 × 21. Numbering runs down a
    // column first, so cell 30 is the bottom of column 1, cell 31 is the top of column 2 and cell
    // 1200 is the bottom-right corner.
    const SquareGrid grid{40, 30, 800, 600};
    EXPECT_EQ(squareRect(grid, 1), QRect(0, 0, 21, 21));
    EXPECT_EQ(squareRect(grid, 30), QRect(0, 580, 21, 21));
    EXPECT_EQ(squareRect(grid, 31), QRect(20, 0, 21, 21));
    EXPECT_EQ(squareRect(grid, 1200), QRect(780, 580, 21, 21));
    // One cell: the whole picture plus one pixel.
    EXPECT_EQ(squareRect(SquareGrid{1, 1, 80, 60}, 1), QRect(0, 0, 81, 61));
    // Rounded edges: 100 / 8 = 12.5 goes to 12, 37.5 to 38.
    const SquareGrid odd{8, 1, 100, 10};
    // Both cells keep a width of 14 even though their left edges round differently, so cell 2
    // covers x 12 to 25 and cell 4 covers x 38 to 51.
    EXPECT_EQ(squareRect(odd, 2), QRect(12, 0, 14, 11));
    EXPECT_EQ(squareRect(odd, 4), QRect(38, 0, 14, 11));
}

TEST(RndSquareGeometry, RefreshesAboutAHundredTimesAndEverySquareOnSmallGrids) {
    const std::pair<int, int> cases[] = {{1200, 12}, {250, 2}, {100, 1}, {99, 1}, {1, 1}};
    // The cases fit cells / 100 in integer division, raised to at least 1: 1200 gives 12 (100
    // refreshes), 250 gives 2, and 99 gives 1.
    for (const auto &[cells, interval] : cases)
        EXPECT_EQ(squareRefreshInterval(cells), interval) << cells;
}

TEST(RndSquareOrder, TakenCellsMoveOnToTheNextFreeOneWrapping) {
    const struct {
        int cells;
        std::vector<double> draws;
        std::vector<int> order;
    } cases[] = {
        {4, {0.5, 0.5, 0.1, 0.9}, {3, 4, 1, 2}},
        {5, {0.99}, {5, 1, 2, 3, 4}},
        {3, {0.0}, {1, 2, 3}},
        {1, {0.7}, {1}},
    };
    // Tracing the first case: 0.5 × 4 picks cell 3. The second 0.5 finds 3 taken and moves on to
    // 4. Then 0.1 picks 1, and 0.9 finds 4 taken, wraps to 1, also taken, and lands on 2.
    for (const auto &c : cases) {
        FixedRandom random(c.draws);
        EXPECT_EQ(squareOrder(c.cells, random), c.order) << c.cells;
        // One draw is taken per cell, including draws whose cell was already taken.
        EXPECT_EQ(random.drawsTaken(), static_cast<size_t>(c.cells));
    }
}

TEST(RndSquareOrder, EveryCellComesExactlyOnceAndTheSameDrawsGiveTheSameOrder) {
    // The same seed must give the same order, and the sorted order must be exactly 1 to cells with
    // no repeats or gaps; 20000 cells checks this at scale.
    for (const int cells : {1, 7, 1200, 20000}) {
        SeededRandom a(cells), b(cells);
        std::vector<int> order = squareOrder(cells, a);
        EXPECT_EQ(order, squareOrder(cells, b));
        std::sort(order.begin(), order.end());
        std::vector<int> all(static_cast<size_t>(cells));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(order, all) << cells;
    }
}

TEST(RndSquareEffect, SquaresLandInTheDrawnOrderAndCoverThePicture) {
    // 2 x 2 grid on 8 x 6: cells of 4 x 3, copied as 5 x 4.
    EffectHarness h({0.6, 0.0, 0.0, 0.0}); // cells 3, 1, 2, 4
    h.settings.set(kSection, kColumnsKey, QStringLiteral("2"));
    h.settings.set(kSection, kRowsKey, QStringLiteral("2"));
    testing::PatternBoxes p(QSize(8, 6));
    RndSquareEffect effect;
    const std::vector<QImage> frames = testing::recordFrames(effect, p.boxes, h);
    ASSERT_EQ(frames.size(), 4u); // below 100 cells every square is shown
    // After the first square only cell 3 (column 2, row 1) plus its extra pixel is new.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Cell 3 is column 2, row 1. Copied as 5 × 4, it covers x 4 onward and rows 0 to 3,
            // and its extra column falls past the 8-pixel picture.
            const bool fresh = x >= 4 && y < 4;
            EXPECT_EQ(frames[0].pixel(x, y),
                      fresh ? testing::mixedNew(x, y) : testing::mixedOld(x, y))
                << x << "," << y;
        }
    EXPECT_EQ(frames.back(), p.boxes.scr.image());
    EXPECT_EQ(h.clock.tickCount(), 4); // 1 ms per square
}

TEST(RndSquareEffect, DefaultGridIsWrittenBackWithItsKeysAsSpelled) {
    EffectHarness h({0.25});
    testing::Boxes b(QSize(80, 60), 0xFF000000u, 0xFFFFFFFFu);
    RndSquareEffect().run(b.refs, h.context);
    EXPECT_EQ(h.settings.writtenBack,
              (std::vector<MapEffectSettings::Entry>{{kSection, kColumnsKey, QStringLiteral("40")},
                                                     {kSection, kRowsKey, QStringLiteral("30")}}));
    EXPECT_EQ(b.dest.refreshCount(), 100); // every 12th of 1200 squares
    // Events run once per square and each square takes one tick, 1200 of each, although only 100
    // refreshes reach the screen.
    EXPECT_EQ(h.eventRuns, 1200);
    EXPECT_EQ(h.clock.tickCount(), 1200);
    EXPECT_EQ(b.dest.image(), b.scr.image());
}

// A 1 × 1 grid has one square over the whole picture, so a single refresh finishes the effect.
TEST(RndSquareEffect, OneCellCopiesTheWholePictureInOneStep) {
    EffectHarness h({0.9});
    h.settings.set(kSection, kColumnsKey, QStringLiteral("1"));
    h.settings.set(kSection, kRowsKey, QStringLiteral("1"));
    testing::Boxes b(QSize(80, 60), 0xFF000000u, 0xFFFFFFFFu);
    RndSquareEffect().run(b.refs, h.context);
    EXPECT_EQ(b.dest.refreshCount(), 1);
    EXPECT_EQ(b.dest.image(), b.scr.image());
}

// Factory handed to FrameworkRun, which creates the effect itself for each run.
std::unique_ptr<Effect> makeRndSquare() {
    return std::make_unique<RndSquareEffect>();
}

TEST(RndSquareEffect, BadGridsReportOnceAndTheNewSlideIsShown) {
    const struct {
        const char *columns, *rows, *message;
    } cases[] = {{"wide", "30", "Type mismatch"},
                 {"40", "0", "Subscript out of range"},
                 {"-4", "30", "Subscript out of range"},
                 {"100000", "100000", "Out of memory"}};
    // A zero or negative count gives Subscript out of range, and 100000 × 100000 asks for 10^10
    // squares and gives Out of memory. No tick passes in any case, so the failure comes before the
    // first step, and the screen ends on the new slide.
    for (const auto &c : cases) {
        testing::FrameworkRun run(QStringLiteral("RndSquare"), makeRndSquare, {0.0, 0.5});
        run.harness.settings.set(kSection, kColumnsKey, QString::fromLatin1(c.columns));
        run.harness.settings.set(kSection, kRowsKey, QString::fromLatin1(c.rows));
        run.run();
        EXPECT_EQ(run.harness.dialogs.messageTexts(), QStringList{QString::fromLatin1(c.message)})
            << c.columns << " " << c.rows;
        EXPECT_EQ(run.harness.clock.tickCount(), 0);
        EXPECT_EQ(run.dest.image(), run.scr.image());
    }
}

TEST(RndSquareEffect, IsRegisteredUnderItsName) {
    const auto effect = EffectRegistry::standard().create(QStringLiteral("RndSquare"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), QStringLiteral("RndSquare"));
}

} // namespace
} // namespace picbook
