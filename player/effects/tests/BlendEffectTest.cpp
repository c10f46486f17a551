/*
 * Tests the Blend effect from its arithmetic to a full run. The arithmetic covers how a picture's
 * extent splits into bands and the alpha each band gets at a given step. The runs use the
 * harness's virtual clock, in-memory settings and scripted dialogs, and check step counts,
 * per-step frames, pacing, the written-back default and reports for bad step counts. Old black and
 * new white make a pixel's grey level equal to the alpha drawn.
 */
#include <player/effects/BlendEffect.h>
#include <player/effects/EffectRegistry.h>
#include <player/effects/PictureEffect.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

namespace picbook {
namespace {

using testing::Boxes;
using testing::EffectHarness;

constexpr QRgb kOld = 0xFF000000u;
constexpr QRgb kNew = 0xFFFFFFFFu;
const QString kSection = QStringLiteral("Blend");
const QString kTimesKey = QStringLiteral("BlendTimes(How many loop times to finish?)");

// Grey level of white over black at alpha a: round(255 * a / 255) = a.
int greyAt(const Surface &s, int x, int y) {
    return qRed(s.image().pixel(x, y));
}

// The draw that selects variant v of Blend's five.
double drawFor(int v) {
    // The harness draw that picks variant v of Blend's five.
    return testing::drawFor(v, 5);
}

TEST(BlendBands, ThousandPixelsSplitAsRoundedEdges) {
    const BlendBands bands = blendBands(1000);
    // 1000 pixels over 80 bands is 12.5 per band. The edges 12.5, 25 and 37.5 round to 12, 25 and
    // 38 (halves to even), so the lengths alternate between 12 and 13.
    EXPECT_EQ(bands[0], (BlendBand{0, 12})); // 12.5 goes to the even 12
    EXPECT_EQ(bands[1], (BlendBand{12, 13}));
    EXPECT_EQ(bands[2].start, 25);
    EXPECT_EQ(bands[79], (BlendBand{988, 12}));
}

TEST(BlendBands, BandsTileTheExtentWithoutGaps) {
    // Extents below the band count, such as 50, leave some bands zero long, so lengths are checked
    // only for being non-negative.
    for (double extent : {1000.0, 1920.0, 1080.0, 3840.0, 152.0, 81.0, 50.0}) {
        const BlendBands bands = blendBands(extent);
        int next = 0;
        for (const BlendBand &b : bands) {
            EXPECT_EQ(b.start, next) << extent;
            EXPECT_GE(b.length, 0) << extent;
            next = b.start + b.length;
        }
        EXPECT_EQ(next, static_cast<int>(extent));
    }
}

TEST(BlendBandAlpha, LeadingBandFadesSixTimesFasterUpToOpaque) {
    const struct {
        int c, j, variant, alpha;
    } cases[] = {
        {254, 80, 1, 254}, {254, 1, 1, 255}, {43, 1, 1, 255}, {42, 1, 1, 249},   {10, 80, 2, 60},
        {10, 1, 2, 11},    {10, 40, 3, 35},  {0, 1, 4, 0},    {255, 80, 1, 255},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blendBandAlpha(c.c, c.j, c.variant), c.alpha)
            << c.c << " " << c.j << " v" << c.variant;
}

TEST(BlendBandAlpha, WithFourHundredStepsTheLeftmostColumnIsOpaqueFromStep68) {
    // 400 steps raise the step alpha by 255 / 400 each time. Even the last step reaches only 254.
    const double s = 255.0 / 400;
    int firstOpaque = 0;
    for (int i = 1; i <= 400 && !firstOpaque; ++i)
        if (blendBandAlpha(blendStepAlpha(s, i), 1, 1) == 255)
            firstOpaque = i;
    EXPECT_EQ(firstOpaque, 68);
    EXPECT_EQ(blendStepAlpha(s, 400), 254);
}

class BlendEffectTest : public ::testing::Test {
protected:
    void setTimes(EffectHarness &h, const QString &value) {
        h.settings.set(kSection, kTimesKey, value);
    }
    BlendEffect blend;
};

// A single step must leave the new slide on screen exactly, after one refresh and with no dialog.
TEST_F(BlendEffectTest, OneStepShowsTheNewSlideOpaqueInEveryVariant) {
    for (int v = 0; v < 5; ++v) {
        EffectHarness h({drawFor(v)});
        setTimes(h, QStringLiteral("1"));
        Boxes b(QSize(100, 60), kOld, kNew);
        blend.run(b.refs, h.context);
        EXPECT_EQ(b.dest.image(), b.scr.image()) << "variant " << v;
        EXPECT_EQ(b.dest.refreshCount(), 1);
        EXPECT_TRUE(h.dialogs.messages.empty());
    }
}

TEST_F(BlendEffectTest, FourHundredStepsFromTheLeftEndWithTheRightmostBandAt254) {
    EffectHarness h({drawFor(1)});
    setTimes(h, QStringLiteral("400"));
    // A width of 160 over 80 bands gives each band two columns, so columns 0 to 1 are the leading
    // band and 158 to 159 the trailing band.
    Boxes b(QSize(160, 3), kOld, kNew);
    const QImage tmpBefore = b.tmp.image();
    blend.run(b.refs, h.context);
    EXPECT_EQ(b.dest.refreshCount(), 400);
    for (int x : {0, 1}) // band 1 spans two columns
        EXPECT_EQ(greyAt(b.dest, x, 2), 255);
    for (int x : {158, 159})
        EXPECT_EQ(greyAt(b.dest, x, 0), 254);
    // The alphas fall from left to right.
    for (int x = 1; x < 160; ++x)
        EXPECT_LE(greyAt(b.dest, x, 1), greyAt(b.dest, x - 1, 1));
    EXPECT_EQ(b.tmp.image(), tmpBefore); // the scratch boxes are not touched
}

TEST_F(BlendEffectTest, EachStepBlendsOverTheRestoredOldSlide) {
    // Three steps: c = 85, 170, 255. Blending step 2 over the frame of step 1
    // instead of the old slide would give 198 rather than 170.
    const struct {
        int variant;
        std::vector<int> top, bottom;
    } cases[] = {
        {0, {85, 170, 255}, {85, 170, 255}},
        {4, {90, 181, 255}, {255, 255, 255}}, // rows from the bottom: bottom band leads
        {3, {255, 255, 255}, {85, 170, 255}}, // the trailing band has c itself
    };
    for (const auto &c : cases) {
        EffectHarness h({drawFor(c.variant)});
        setTimes(h, QStringLiteral("3"));
        Boxes b(QSize(80, 80), kOld, kNew);
        std::vector<int> top, bottom;
        // The listener samples two corners at each refresh, which gives one entry per step.
        b.dest.setRefreshListener([&](const QRect &) {
            top.push_back(greyAt(b.dest, 0, 0));
            bottom.push_back(greyAt(b.dest, 79, 79));
        });
        blend.run(b.refs, h.context);
        EXPECT_EQ(top, c.top) << "variant " << c.variant;
        EXPECT_EQ(bottom, c.bottom) << "variant " << c.variant;
    }
}

// With no key, the default of 400 is written back. 400 steps at 50 ticks each give 20000 ticks of
// virtual time, and events run once per step.
TEST_F(BlendEffectTest, MissingKeyIsWrittenBackAs400AndPacedAt50MsPerStep) {
    EffectHarness h({drawFor(0)});
    Boxes b(QSize(8, 8), kOld, kNew);
    blend.run(b.refs, h.context);
    EXPECT_EQ(h.settings.writtenBack, (std::vector<MapEffectSettings::Entry>{
                                          {kSection, kTimesKey, QStringLiteral("400")}}));
    EXPECT_EQ(h.clock.tickCount(), 400 * 50);
    EXPECT_EQ(b.dest.refreshCount(), 400);
    EXPECT_EQ(h.eventRuns, 400);
}

TEST_F(BlendEffectTest, BadStepCountsReportOnceAndTheFrameworkStillShowsTheNewSlide) {
    const struct {
        const char *times;
        const char *message; // nullptr: none
    } cases[] = {{"lots", "Type mismatch"}, {"0", "Division by zero"}, {"-3", nullptr}};
    for (const auto &c : cases) {
        EffectHarness h({0.0, drawFor(2)});
        setTimes(h, QString::fromLatin1(c.times));
        // The Effect section is set to a single entry, Blend, at 100 percent, so PictureEffect
        // runs Blend.
        h.settings.set(QStringLiteral("Effect"), QStringLiteral("EffectNumber"),
                       QStringLiteral("1"));
        h.settings.set(QStringLiteral("Effect"), QStringLiteral("Percent_1"),
                       QStringLiteral("100"));
        h.settings.set(QStringLiteral("Effect"), QStringLiteral("Effect_1"),
                       QStringLiteral("Blend"));
        Surface scr = testing::filled(QSize(20, 10), kNew), tmp, tmp2;
        Surface dest = testing::filled(QSize(20, 10), kOld);
        PictureEffect(true, scr, tmp, tmp2, dest, QString(), h.context);
        EXPECT_EQ(h.dialogs.messageTexts(),
                  c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList())
            << c.times;
        EXPECT_EQ(h.clock.tickCount(), 0) << c.times; // no step ran
        // With no step run, the only refresh is the framework's final copy of the new slide.
        EXPECT_EQ(dest.refreshCount(), 1) << c.times; // only the final copy
        EXPECT_EQ(dest.image(), scr.image()) << c.times;
    }
}

} // namespace
} // namespace picbook
