/*
 * Tests the line-transform transition at two levels. Pure geometry functions are checked against
 * hand-worked rectangles: the per-key draws and pass plans of the interleaved variants, and the
 * per-step moves of the sliding variants. The whole effect is then run through the harness for
 * every variant, and its recorded frames must equal literalFrames, a re-drawing built only from
 * those same geometry functions. Harness tests also pin the pacing ticks, the defaults written
 * back when keys are missing, the single message on a bad parameter, and lookup by name in the
 * standard registry.
 */
#include <player/effects/LineTransformEffect.h>
#include <player/effects/LineTransformGeometry.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

namespace picbook {
namespace {

using testing::drawFor;
using testing::EffectHarness;

// Section and key names exactly as the effect reads and writes them, help text in parentheses
// included; the write-back test compares stored entries with these strings character for
// character.
const QString kSection = QStringLiteral("LineTransform");
const QString kTimesKey = QStringLiteral("LineTransformTimes(How many loop times to finish?)");
const QString kIntervalKey = QStringLiteral(
    "LineTransformInterval(ms)(How many milliseconds would computer relax between two process)");
const QString kColumnsKey = QStringLiteral("LineNumber_X(How many lines at horizontal)");
const QString kRowsKey = QStringLiteral("LineNumber_Y(How many lines at vertical)");

// Copies a LineRects range into a vector so EXPECT_EQ can compare it with a brace list and print
// both sides on failure.
std::vector<QRect> rectsOf(const LineRects &r) {
    return {r.begin(), r.end()};
}

// Column k pairs with its mirror 101 - k. At k = 51 the mirror is 50, which sits left of it; at k
// = 99 the mirror is 2, so the span runs from X(2) = 8 to X(99) = 784, 776 wide.
TEST(LineTransformGeometry, TwoFrontsOfColumnsMeetAndFillTheSpanBetweenThem) {
    // 800 pixels in 100 columns of 8.
    const LineGeometry even = makeLineGeometry(800, 600, 800, 600, 100, 80, 100);
    // Builds a full-height column, since column steps never change y or height.
    auto col = [](int left, int width) { return QRect(left, 0, width, 600); };
    const struct {
        const LineGeometry *g;
        int k;
        std::vector<QRect> rects;
    } cases[] = {
        {&even, 1, {col(0, 8), col(792, 8)}},                 // columns 1 and 100
        {&even, 51, {col(400, 8), col(392, 8), col(392, 8)}}, // 51, 50 and the span between
        {&even, 99, {col(784, 8), col(8, 8), col(8, 776)}},   // 99, 2 and X(2)..X(99)
    };
    // The step number is streamed so a failure names its case.
    for (const auto &c : cases)
        EXPECT_EQ(rectsOf(interleavedDraws(LineStep::ColumnFronts, c.k, *c.g)), c.rects) << c.k;
    // An odd count pairs column k with 99 - k; the last step has no mirror
    // and spans from the left edge.
    const LineGeometry odd = makeLineGeometry(792, 600, 792, 600, 99, 80, 100);
    // Column 98 starts at 97 × 8 = 776, so at k = 1 the right-hand rectangle is column 98, and
    // column 99 at 784 waits for the last step.
    EXPECT_EQ(rectsOf(interleavedDraws(LineStep::ColumnFronts, 1, odd)),
              (std::vector<QRect>{col(0, 8), col(776, 8)}));
    EXPECT_EQ(rectsOf(interleavedDraws(LineStep::ColumnFronts, 99, odd)),
              (std::vector<QRect>{col(784, 8), col(0, 784)}));
}

// interleavedPlan(variant, Lx, Ly) returns passes, each a line kind and the keys it visits in
// order; literalFrames takes one frame per key.
TEST(LineTransformGeometry, PlansVisitTheLinesInTheirOrder) {
    // Variant 4 on 5 × 5 lines visits the odd keys as rows first, then the even keys as top
    // sweeps, so the two passes visit each key once.
    const std::vector<LinePass> top = interleavedPlan(4, 5, 5);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].kind, LineStep::Row);
    EXPECT_EQ(top[0].keys, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(top[1].kind, LineStep::SweepTop);
    EXPECT_EQ(top[1].keys, (std::vector<int>{2, 4}));
    // Variant 3 runs the odd keys down from 5, then back up.
    const std::vector<LinePass> twice = interleavedPlan(3, 5, 4);
    EXPECT_EQ(twice[0].keys, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(twice[1].keys, (std::vector<int>{1, 3, 5}));
    // With Lx = 4 and Ly = 6 the first pass still reaches key 5, so its keys are not bounded by
    // Lx.
    EXPECT_EQ(interleavedPlan(9, 4, 6)[0].keys, (std::vector<int>{1, 3, 5}));
    // Slide variant 14 has one pass, which is why the pacing test adds no 500 ms pause for it.
    // Variant 13 has a second pass whose odd lines come from the left.
    EXPECT_EQ(slidePlan(14).size(), 1u);
    EXPECT_EQ(slidePlan(13)[1].odd, SlideFrom::Left);
}

TEST(LineTransformGeometry, SweepsAndSlidesCopyTheRoundedRectangles) {
    // 100 x 60 in 8 columns (12.5 wide) and 8 rows (7.5 high), T = 4.
    const LineGeometry g = makeLineGeometry(100, 60, 100, 60, 8, 8, 4);
    // Row 2 ends at 2 × 7.5 = 15, and the top sweep covers everything above that bottom edge.
    EXPECT_EQ(rectsOf(interleavedDraws(LineStep::SweepTop, 2, g)),
              (std::vector<QRect>{QRect(0, 0, 100, 15)})); // to the bottom of row 2
    EXPECT_EQ(rectsOf(interleavedDraws(LineStep::SweepRight, 8, g)),
              (std::vector<QRect>{QRect(75, 0, 25, 60)})); // round(87.5 - 12.5)
    EXPECT_EQ(rectsOf(interleavedDraws(LineStep::Column, 2, g)),
              (std::vector<QRect>{QRect(12, 0, 12, 60)})); // round(12.5), round(12.5)
    // Each case gives a direction, a line key k and a step s out of T = 4, and the move copies src
    // to dest. A row slides 100 / 4 = 25 pixels per step, so at s = 1 from the left the row's last
    // 25 pixels, at 75, land at the left edge. A column slides 60 / 4 = 15 rows per step. Edges
    // round halves to even: 37.5 to 38, 52.5 to 52, 87.5 to 88.
    const struct {
        SlideFrom from;
        int k, s;
        LineMove move;
    } cases[] = {
        {SlideFrom::Left, 1, 1, {QRect(0, 0, 25, 8), QPoint(75, 0)}},   // rh = 8 - 0
        {SlideFrom::Right, 2, 2, {QRect(50, 8, 50, 7), QPoint(0, 8)}},  // rh = 15 - 8
        {SlideFrom::Left, 8, 4, {QRect(0, 52, 100, 8), QPoint(0, 52)}}, // last: round(7.5)
        {SlideFrom::Top, 3, 1, {QRect(25, 0, 13, 15), QPoint(25, 45)}}, // cw = 38 - 25
        {SlideFrom::Bottom, 8, 3, {QRect(88, 15, 12, 45), QPoint(88, 0)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(slideMove(c.from, c.k, c.s, g), c.move) << c.k << " " << c.s;
}

TEST(LineTransformGeometry, SlidingRowsShowEightMorePixelsPerStep) {
    // v = 10, T = 100 on 800 pixels: the new row's right end slides in.
    const LineGeometry g = makeLineGeometry(800, 600, 800, 600, 100, 80, 100);
    // At s = 100 the copy is the whole 800-pixel row, taken from x = 0.
    for (int s : {1, 2, 50, 100})
        EXPECT_EQ(slideMove(SlideFrom::Left, 1, s, g),
                  (LineMove{QRect(0, 0, 8 * s, 8), QPoint(800 - 8 * s, 0)}));
}

// The frames of drawing every step's whole rectangles as the variant lists them.
std::vector<QImage> literalFrames(int v, int t, int lx, int ly, QSize size) {
    // Builds its own pattern boxes of the same size as the effect run, so the comparison relies on
    // equal-sized PatternBoxes starting from the same pictures.
    testing::PatternBoxes p(size);
    Surface &dest = p.boxes.dest;
    const LineGeometry g =
        makeLineGeometry(size.width(), size.height(), size.width(), size.height(), lx, ly, t);
    std::vector<QImage> frames;
    // Does one bitBlt from the new slide into dest with plain SrcCopy; each expected frame is made
    // of nothing but these copies.
    auto copy = [&](const QRect &r, QPoint src) {
        Surface::bitBlt(dest, r.x(), r.y(), r.width(), r.height(), p.boxes.scr, src.x(), src.y(),
                        RasterOp::SrcCopy);
    };
    // For interleaved variants, each key's rectangles are copied in place, with source position
    // equal to destination, and a frame is taken after every key.
    if (v < kLineFirstSliding) {
        for (const LinePass &pass : interleavedPlan(v, lx, ly))
            for (int k : pass.keys) {
                for (const QRect &r : interleavedDraws(pass.kind, k, g))
                    copy(r, r.topLeft());
                frames.push_back(dest.image().copy());
            }
        return frames;
    }
    // For sliding variants, a frame is taken after each of the T steps of each pass, and every
    // moving line advances once per step.
    for (const SlidePass &pass : slidePlan(v))
        for (int s = 1; s <= t; ++s) {
            for (int k = 1; k <= std::max(lx, ly); ++k) {
                // Odd and even keys may slide from different sides; an empty optional leaves lines
                // of that parity still in this pass.
                const auto &from = k % 2 ? pass.odd : pass.even;
                // Relies on the enum order putting Left and Right before Top and Bottom. Those two
                // move rows, the others move columns, and the side is taken from whichever parity
                // has one.
                const bool rows = (pass.odd ? *pass.odd : *pass.even) <= SlideFrom::Right;
                // Keys run up to the larger of Lx and Ly, so keys past the count of the lines
                // actually moving are skipped.
                if (from && k <= (rows ? ly : lx)) {
                    const LineMove m = slideMove(*from, k, s, g);
                    copy(m.dest, m.src);
                }
            }
            frames.push_back(dest.image().copy());
        }
    return frames;
}

class LineTransformFrames : public ::testing::TestWithParam<int> {};

TEST_P(LineTransformFrames, EveryStepMatchesTheLiteralDrawingAndIsPaced) {
    const int v = GetParam();
    const struct {
        int t, lx, ly;
        QSize size;
    } cases[] = {{5, 7, 6, QSize(41, 29)}, {3, 10, 9, QSize(40, 30)}};
    for (const auto &c : cases) {
        // The queued random draw selects variant v out of kLineTransformVariants.
        EffectHarness h({drawFor(v, kLineTransformVariants)});
        h.settings.set(kSection, kTimesKey, QString::number(c.t));
        h.settings.set(kSection, kColumnsKey, QString::number(c.lx));
        h.settings.set(kSection, kRowsKey, QString::number(c.ly));
        testing::PatternBoxes p(c.size);
        LineTransformEffect effect;
        const std::vector<QImage> frames = testing::recordFrames(effect, p.boxes, h);
        const std::vector<QImage> expected = literalFrames(v, c.t, c.lx, c.ly, c.size);
        // ASSERT stops the case on a count mismatch before any frame is indexed.
        ASSERT_EQ(frames.size(), expected.size()) << "Lx " << c.lx;
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i], expected[i]) << "Lx " << c.lx << " step " << i + 1;
        // P + 1 ms per step, and 500 ms between two passes.
        const bool twoPasses = v != 8 && v != 9 && v != 14 && v != 19;
        EXPECT_EQ(h.clock.tickCount(),
                  static_cast<long long>(frames.size()) * 21 + (twoPasses ? 500 : 0));
    }
}

// Creates one test instance per variant, named Variant0, Variant1 and so on.
INSTANTIATE_TEST_SUITE_P(AllVariants, LineTransformFrames,
                         ::testing::Range(0, kLineTransformVariants),
                         [](const auto &tc) { return "Variant" + std::to_string(tc.param); });

// With no keys set, the run stores each default back under its full key, in the order times,
// interval, columns, rows.
TEST(LineTransformEffect, DefaultsAreWrittenBackAsSpelled) {
    EffectHarness h({drawFor(14, kLineTransformVariants)});
    // The old slide is black and the new slide white, so the final comparison shows whether the
    // new picture reached every pixel.
    testing::Boxes b(QSize(80, 60), 0xFF000000u, 0xFFFFFFFFu);
    LineTransformEffect().run(b.refs, h.context);
    EXPECT_EQ(h.settings.writtenBack,
              (std::vector<MapEffectSettings::Entry>{{kSection, kTimesKey, QStringLiteral("100")},
                                                     {kSection, kIntervalKey, QStringLiteral("20")},
                                                     {kSection, kColumnsKey, QStringLiteral("100")},
                                                     {kSection, kRowsKey, QStringLiteral("80")}}));
    // Variant 14 has one pass of T = 100 steps, with one refresh per step.
    EXPECT_EQ(b.dest.refreshCount(), 100);
    EXPECT_EQ(b.dest.image(), b.scr.image()); // the last step shows whole rows
}

std::unique_ptr<Effect> makeLineTransform() {
    return std::make_unique<LineTransformEffect>();
}

// Each bad value must produce exactly one message, and the screen still ends on the new slide.
TEST(LineTransformEffect, BadParametersReportOnceAndTheNewSlideIsShown) {
    const struct {
        const char *key;
        const char *value;
        const char *message;
    } cases[] = {{"T", "fast", "Type mismatch"},
                 {"T", "0", "Division by zero"},
                 {"X", "0", "Division by zero"},
                 {"Y", "-2", "Subscript out of range"},
                 {"X", "5000000", "Out of memory"}};
    for (const auto &c : cases) {
        // Two draws are queued, but only the first may be consumed, so parameters are checked
        // before any variant is drawn.
        testing::FrameworkRun run(QStringLiteral("LineTransform"), makeLineTransform, {0.0, 0.0});
        // The letter T picks the times key, X the columns key, and anything else the rows key.
        const QString key = c.key[0] == 'T' ? kTimesKey : c.key[0] == 'X' ? kColumnsKey : kRowsKey;
        run.harness.settings.set(kSection, key, QString::fromLatin1(c.value));
        run.run();
        EXPECT_EQ(run.harness.dialogs.messageTexts(), QStringList{QString::fromLatin1(c.message)})
            << c.key << "=" << c.value;
        EXPECT_EQ(run.harness.random.drawsTaken(), 1u); // no variant was drawn
        EXPECT_EQ(run.dest.image(), run.scr.image());
    }
}

// The standard registry must build this effect from its name, and the instance must report that
// same name.
TEST(LineTransformEffect, IsRegisteredUnderItsName) {
    const auto effect = EffectRegistry::standard().create(QStringLiteral("LineTransform"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), QStringLiteral("LineTransform"));
}

} // namespace
} // namespace picbook
