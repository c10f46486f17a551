#include <player/effects/WipeEffect.h>
#include <player/effects/WipeGeometry.h>
#include <player/effects/WipeMask.h>
#include <player/effects/WipeShapeRows.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

#include <cmath>

namespace picbook {
namespace {

using testing::drawFor;
using testing::EffectHarness;
using testing::PatternBoxes;

const QString kSection = QStringLiteral("Wipe");
const QString kTimesKey = QStringLiteral("WipeTimes(How many loop times to finish?)");
const QString kIntervalKey = QStringLiteral(
    "WipeInterval(ms)(How many milliseconds would computer relax between two process)");

std::vector<WipeBlit> drawsOf(int v, int i, int t, const WipeSizes &s) {
    const WipeBlits b = wipeStepDraws(v, i, t, s);
    return {b.begin(), b.end()};
}

TEST(WipeGeometry, StepsCopyTheRoundedShapes) {
    using S = WipeSource;
    const WipeSizes s800{800, 600, 800, 600};
    const WipeSizes s100{100, 60, 100, 60};
    const struct {
        int v, i, t;
        WipeSizes sizes;
        std::vector<WipeBlit> draws;
    } cases[] = {
        // Left edge: a 4-pixel strip first, the whole width last.
        {0, 1, 200, s800, {{QRect(0, 0, 4, 600), S::New}}},
        {0, 200, 200, s800, {{QRect(0, 0, 800, 600), S::New}}},
        // Bottom-right corner.
        {3, 1, 200, s800, {{QRect(796, 597, 4, 3), S::New}}},
        // Box from the centre: widths round(33.33), round(66.67), 100.
        {9, 1, 3, s100, {{QRect(33, 20, 33, 20), S::New}}},
        {9, 2, 3, s100, {{QRect(17, 10, 67, 40), S::New}}},
        {9, 3, 3, s100, {{QRect(0, 0, 100, 60), S::New}}},
        // Old box shrinking into the centre: 12.5 and 7.5 go to the even 12 and 8.
        {8, 1, 4, s100, {{QRect(0, 0, 100, 60), S::New}, {QRect(12, 8, 75, 45), S::Old}}},
        {13, 1, 4, s100, {{QRect(0, 0, 100, 60), S::New}, {QRect(25, 15, 75, 45), S::Old}}},
        // Vertical band opening from the centre over the old slide.
        {14, 1, 4, s100, {{QRect(0, 0, 100, 60), S::Old}, {QRect(38, 0, 25, 60), S::New}}},
        // Two bands closing in from the top and bottom.
        {17, 2, 4, s100, {{QRect(0, 0, 100, 15), S::New}, {QRect(0, 45, 100, 15), S::New}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(drawsOf(c.v, c.i, c.t, c.sizes), c.draws) << "v" << c.v << " i" << c.i;
}

TEST(WipeGeometry, MaskedVariantsRunHalfTheSteps) {
    EXPECT_EQ(wipeStepCount(18, 201), 100);
    EXPECT_EQ(wipeStepCount(21, 200), 100);
    EXPECT_EQ(wipeStepCount(17, 201), 201);
    EXPECT_EQ(wipeStepCount(0, -4), 0);
}

TEST(WipeMask, ClockAtAnEighthHasAHalfAndAQuarterDisc) {
    // v = 20, T = 16, i = 2 on 20 x 20: A from 0 to pi, B from 0 to pi / 2.
    const WipeMasks m = wipeMasks(20, 2, 16, std::sqrt(800.0) / 2);
    EXPECT_FLOAT_EQ(m.a.end, static_cast<float>(kWipeTwoPi / 2));
    EXPECT_FLOAT_EQ(m.b.end, static_cast<float>(kWipeTwoPi / 4));
    auto covers = [](const WipeShape &shape, int x, int y) {
        return ShapeRows(shape, 20, 20).row(y).contains(x);
    };
    EXPECT_TRUE(covers(m.a, 3, 4)); // upper left: in A only
    EXPECT_FALSE(covers(m.b, 3, 4));
    EXPECT_TRUE(covers(m.b, 16, 4));   // upper right: in both
    EXPECT_TRUE(covers(m.b, 19, 0));   // the corner lies inside the radius
    EXPECT_FALSE(covers(m.a, 16, 14)); // lower half: in neither
    // From T / 4 on, shape A is the whole disc.
    EXPECT_TRUE(covers(wipeMasks(20, 4, 16, 10).a, 16, 14));
    // Equal angles are a full disc; a disc leaves out what lies beyond it.
    EXPECT_TRUE(covers(WipeShape{true, 10, 1.0f, 1.0f}, 3, 14));
    EXPECT_EQ(ShapeRows(WipeShape{false, 5, 0, 0}, 20, 20).row(10).runs[0].lo, 5);
    EXPECT_EQ(ShapeRows(WipeShape{false, 5, 0, 0}, 20, 20).row(10).runs[0].hi, 15);
    // A pie from 120 degrees round to 60 leaves an upward gap: two runs above the centre.
    const RowCover wide = ShapeRows(WipeShape{true, 20, 2.0944f, 1.0472f}, 20, 20).row(3);
    ASSERT_EQ(wide.count, 2);
    EXPECT_EQ(wide.runs[0].lo, 0);
    EXPECT_EQ(wide.runs[1].hi, 20);
    EXPECT_FALSE(wide.contains(10));
}

// The screen after the literal drawing of every step: the variant's whole
// shapes copied each step (0-17), or the full mask pipeline of scratch masks
// combined with AND and OR (18-21).
std::vector<QImage> literalFrames(int v, int t, QSize size) {
    PatternBoxes p(size);
    testing::Boxes &b = p.boxes;
    const WipeSizes sizes{double(size.width()), double(size.height()), double(size.width()),
                          double(size.height())};
    const double r = std::sqrt(sizes.w * sizes.w + sizes.h * sizes.h) / 2;
    Surface maskA(size), maskB(size);
    auto drawMask = [&](Surface &m, const WipeShape &shape, bool whiteShape) {
        const ShapeRows rows(shape, size.width(), size.height());
        for (int y = 0; y < size.height(); ++y) {
            const RowCover cover = rows.row(y);
            for (int x = 0; x < size.width(); ++x)
                m.imageRef().setPixel(x, y,
                                      cover.contains(x) == whiteShape ? 0xFFFFFFFFu : 0xFF000000u);
        }
    };
    std::vector<QImage> frames;
    for (int i = 1; i <= wipeStepCount(v, t); ++i) {
        if (v < kWipeFirstMasked) {
            for (const WipeBlit &d : wipeStepDraws(v, i, t, sizes))
                Surface::bitBlt(b.dest, d.rect.x(), d.rect.y(), d.rect.width(), d.rect.height(),
                                d.source == WipeSource::New ? b.scr : b.tmp2, d.rect.x(),
                                d.rect.y(), RasterOp::SrcCopy);
        } else {
            const WipeMasks m = wipeMasks(v, i, t, r);
            const int w = size.width(), h = size.height();
            drawMask(maskA, m.a, m.aWhiteShape);
            Surface::bitBlt(b.tmp2, 0, 0, w, h, b.scr, 0, 0, RasterOp::SrcCopy);
            Surface::bitBlt(b.tmp2, 0, 0, w, h, maskA, 0, 0, RasterOp::SrcAnd);
            drawMask(maskB, m.b, m.bWhiteShape);
            Surface::bitBlt(b.dest, 0, 0, w, h, maskB, 0, 0, RasterOp::SrcAnd);
            Surface::bitBlt(b.dest, 0, 0, w, h, b.tmp2, 0, 0, RasterOp::SrcPaint);
        }
        frames.push_back(b.dest.image().copy());
    }
    return frames;
}

struct FrameCase {
    int t;
    QSize size;
};

class WipeFrames : public ::testing::TestWithParam<int> {};

// Copying only what changed must give, step for step, the frames of drawing
// every variant's whole shapes or masks.
TEST_P(WipeFrames, EveryStepMatchesTheLiteralDrawing) {
    const int v = GetParam();
    const FrameCase cases[] = {
        {7, QSize(41, 29)}, {50, QSize(40, 30)}, {3, QSize(12, 9)}, {200, QSize(160, 90)}};
    for (const FrameCase &c : cases) {
        EffectHarness h({drawFor(v, kWipeVariants)});
        h.settings.set(kSection, kTimesKey, QString::number(c.t));
        h.settings.set(kSection, kIntervalKey, QStringLiteral("0"));
        PatternBoxes p(c.size);
        WipeEffect wipe;
        const std::vector<QImage> frames = testing::recordFrames(wipe, p.boxes, h);
        const std::vector<QImage> expected = literalFrames(v, c.t, c.size);
        ASSERT_EQ(frames.size(), expected.size()) << "T " << c.t;
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i], expected[i]) << "T " << c.t << " step " << i + 1;
        EXPECT_TRUE(h.dialogs.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, WipeFrames, ::testing::Range(0, kWipeVariants),
                         [](const auto &tc) { return "Variant" + std::to_string(tc.param); });

TEST(WipeEffect, IrisOpensWithNewInsideAMixedRingAndOldOutside) {
    // v = 18, T = 20, step 2 on 80 x 60: R = 50, new inside 10, mixed to 20.
    EffectHarness h({drawFor(18, kWipeVariants)});
    h.settings.set(kSection, kTimesKey, QStringLiteral("20"));
    PatternBoxes p(QSize(80, 60));
    WipeEffect wipe;
    const std::vector<QImage> frames = testing::recordFrames(wipe, p.boxes, h);
    ASSERT_EQ(frames.size(), 10u); // T / 2 steps
    const QImage &f = frames[1];
    EXPECT_EQ(f.pixel(45, 30), testing::mixedNew(45, 30));                             // 5.5 out
    EXPECT_EQ(f.pixel(55, 30), testing::mixedNew(55, 30) | testing::mixedOld(55, 30)); // 15.5
    EXPECT_EQ(f.pixel(65, 30), testing::mixedOld(65, 30));                             // 25.5
}

TEST(WipeEffect, DefaultsAreWrittenBackAndEveryStepTakesItsInterval) {
    const struct {
        int v;
        const char *times;
        int refreshes;
    } cases[] = {{0, nullptr, 200}, {17, "10", 10}, {18, "11", 5}, {21, "4", 2}};
    for (const auto &c : cases) {
        EffectHarness h({drawFor(c.v, kWipeVariants)});
        if (c.times)
            h.settings.set(kSection, kTimesKey, QString::fromLatin1(c.times));
        testing::Boxes b(QSize(16, 12), 0xFF000000u, 0xFFFFFFFFu);
        WipeEffect().run(b.refs, h.context);
        EXPECT_EQ(b.dest.refreshCount(), c.refreshes) << c.v;
        EXPECT_EQ(h.eventRuns, c.refreshes) << c.v;
        EXPECT_EQ(h.clock.tickCount(), c.refreshes * 20) << c.v;
        if (!c.times) {
            EXPECT_EQ(h.settings.writtenBack, (std::vector<MapEffectSettings::Entry>{
                                                  {kSection, kTimesKey, QStringLiteral("200")},
                                                  {kSection, kIntervalKey, QStringLiteral("20")}}));
        }
    }
}

std::unique_ptr<Effect> makeWipe() {
    return std::make_unique<WipeEffect>();
}

TEST(WipeEffect, BadParametersReportOnceAndTheNewSlideIsShown) {
    const struct {
        const char *times, *interval, *message;
    } cases[] = {{"many", "20", "Type mismatch"},
                 {"0", "20", "Division by zero"},
                 {"200", "soon", "Type mismatch"},
                 {"9999999999", "20", "Overflow"},
                 // A 16-bit step counter, as Mask's: refused before any drawing.
                 {"32768", "20", "Overflow"},
                 {"40000", "1", "Overflow"},
                 {"-3", "20", nullptr}};
    for (const auto &c : cases) {
        testing::FrameworkRun run(QStringLiteral("Wipe"), makeWipe, {0.0, 0.0});
        run.harness.settings.set(kSection, kTimesKey, QString::fromLatin1(c.times));
        run.harness.settings.set(kSection, kIntervalKey, QString::fromLatin1(c.interval));
        run.run();
        EXPECT_EQ(run.harness.dialogs.messageTexts(),
                  c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList())
            << c.times;
        EXPECT_EQ(run.harness.clock.tickCount(), 0) << c.times;
        EXPECT_EQ(run.dest.image(), run.scr.image()) << c.times;
    }
}

TEST(WipeEffect, IsRegisteredUnderItsName) {
    const auto effect = EffectRegistry::standard().create(QStringLiteral("Wipe"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), QStringLiteral("Wipe"));
}

} // namespace
} // namespace picbook
