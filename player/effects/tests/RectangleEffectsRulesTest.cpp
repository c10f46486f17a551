// Rules shared by the Drag, Mask, Shutter and Matrix transitions: every frame
// equals the plain copies of the step, pacing, failures and the settings keys.
#include <player/effects/DragEffect.h>
#include <player/effects/EffectMath.h>
#include <player/effects/EffectRegistry.h>
#include <player/effects/MaskEffect.h>
#include <player/effects/MatrixEffect.h>
#include <player/effects/ShutterEffect.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

#include <functional>

namespace picbook::testing {
namespace {

// At 81 × 61 the per-step sizes below are fractional, for example 81 / 6 = 13.5 for Drag and 81 /
// 35 ≈ 2.31 for Shutter, so the effects' rounding is compared against the literal copies.
constexpr QSize kOdd(81, 61); // odd sizes bring out the halves in the rounding

// Every pixel is set from pixel(x, y), row by row, so the result depends only on the function and
// not on what a new Surface holds.
Surface slide(QSize size, QRgb (*pixel)(int, int)) {
    Surface s(size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            s.imageRef().setPixel(x, y, pixel(x, y));
    return s;
}

// Copies a block of r's width and height from src at from to dest at r's top-left with a plain
// source copy; the source block has the same size as r.
void copy(Surface &dest, const QRect &r, const Surface &src, QPoint from) {
    Surface::bitBlt(dest, r.x(), r.y(), r.width(), r.height(), src, from.x(), from.y(),
                    RasterOp::SrcCopy);
}

// Draws step i of one variant the plain way, every copy in full, onto ref
// (which holds the previous frame).
using LiteralStep = std::function<void(Surface &ref, const Surface &oldSlide,
                                       const Surface &newSlide, int variant, bool graded, int i)>;

// One family's expected behaviour: which effect to play, how many variants to try (0 to variants −
// 1), how many steps to set, the extra settings keys, and the drawer that builds each step's
// expected frame.
struct LiteralCase {
    QString effect;
    int variants;
    int steps;
    std::vector<std::pair<QString, QString>> keys; // besides times and interval
    LiteralStep draw;
};

// w and h are captured as doubles so that step sizes such as w / 6 keep their fraction (13.5, not
// 13) until the geometry helpers round them.
std::vector<LiteralCase> literalCases() {
    const double w = kOdd.width(), h = kOdd.height();
    return {
        {QStringLiteral("Drag"),
         8,
         6,
         {},
         [=](Surface &ref, const Surface &oldSlide, const Surface &newSlide, int v, bool, int i) {
             // dragStep gets the variant, the step and per-step strides of w / 6 and h / 6; six
             // steps of 13.5 add up to the full width of 81.
             const DragStep s = dragStep(v, i, w / 6, h / 6, w, h);
             // Drag rebuilds the whole frame each step. Clearing drops the previous frame, and
             // whatever the clear leaves is what must remain where neither slide is copied.
             ref.clear();
             copy(ref, s.oldDest, oldSlide, s.oldSource);
             // The new slide is copied after the old one, so where the two rectangles overlap the
             // new slide wins.
             copy(ref, s.newDest, newSlide, s.newSource);
         }},
        {QStringLiteral("Mask"),
         kMaskVariants,
         6,
         {},
         [=](Surface &ref, const Surface &oldSlide, const Surface &newSlide, int v, bool, int i) {
             // Mask does not clear. Its copies land on the previous frame in list order, so a
             // later copy overwrites an earlier one, and only the first s.count entries are used.
             const MaskStep s = maskStep(v, i, {w, h, w, h, w / 6, h / 6});
             for (int k = 0; k < s.count; ++k) {
                 const MaskCopy &c = s.copies[static_cast<size_t>(k)];
                 copy(ref, c.dest, c.from == MaskCopy::From::NewSlide ? newSlide : oldSlide,
                      c.source);
             }
         }},
        {QStringLiteral("Shutter"),
         kShutterVariants,
         5,
         {{QStringLiteral("ShutterBlock(how many shutters)"), QStringLiteral("7")}},
         [=](Surface &ref, const Surface &, const Surface &newSlide, int v, bool graded, int i) {
             // Seven slats, matching the key set for this case. Even variants get a per-step width
             // of w / 35 and height 0, and odd variants the reverse. Since 35 = 7 × 5, the five
             // steps add up to one seventh of the picture, 81 / 7 ≈ 11.57 pixels.
             const ShutterGeometry g{
                 v, graded, 7, w, h, v % 2 == 0 ? w / 35 : 0, v % 2 == 1 ? h / 35 : 0};
             // Slats are numbered 1 to 7, and each is copied from the new slide at its own
             // position, so the new slide appears in place without moving.
             for (int j = 1; j <= 7; ++j) {
                 const QRect r = shutterSlat(g, j, i);
                 copy(ref, r, newSlide, r.topLeft());
             }
         }},
        {QStringLiteral("Matrix"),
         kMatrixVariants,
         6,
         {{QStringLiteral("MatrixBlock_X(How many squares at horizontal)"), QStringLiteral("7")},
          {QStringLiteral("MatrixBlock_Y(How many squares at vertical)"), QStringLiteral("5")}},
         [=](Surface &ref, const Surface &, const Surface &newSlide, int v, bool, int s) {
             // A 7 × 5 grid with per-step sizes of w / 42 and h / 30. Since 42 = 7 × 6 and 30 = 5
             // × 6, each step adds one sixth of a cell. Here s is the step, i runs over the 7
             // horizontal positions and j over the 5 vertical ones.
             const MatrixGeometry g{v, 7, 5, w, h, w / 42, h / 30};
             for (int i = 1; i <= 7; ++i)
                 for (int j = 1; j <= 5; ++j) {
                     const QRect r = matrixCell(g, i, j, s);
                     copy(ref, r, newSlide, r.topLeft());
                 }
         }},
    };
}

// The effects redraw only what changes in a step; the screen must still show
// exactly what copying every rectangle of the step in full would show.
TEST(RectangleEffectsFrames, EveryFrameEqualsThePlainCopiesOfItsStep) {
    const Surface oldSlide = slide(kOdd, gradientOld);
    const Surface newSlide = slide(kOdd, gradientNew);
    // Each case plays every variant through the real Show, replays the same steps literally onto
    // ref, and compares the two after every step.
    for (const LiteralCase &c : literalCases()) {
        for (int v = 0; v < c.variants; ++v) {
            for (bool graded : {false, true}) {
                // Only Shutter's drawer reads graded, so the graded pass runs for Shutter alone.
                if (graded && c.effect != QStringLiteral("Shutter"))
                    continue;
                SCOPED_TRACE(c.effect.toStdString() + " variant " + std::to_string(v) +
                             (graded ? " graded" : ""));
                // The first draw picks variant v out of c.variants. Graded runs pair the draw 0.25
                // with graded = true in the reference; the other runs use 0.75.
                Show show(kOdd, {drawFor(v, c.variants), graded ? 0.25 : 0.75});
                // c.steps steps at an interval of 1.
                show.setTimes(c.effect, c.steps, 1);
                for (const auto &[key, value] : c.keys)
                    show.set(c.effect, key, value);
                show.play(c.effect);
                // One frame per step plus the framework's final copy, so 6 steps give 7 frames.
                ASSERT_EQ(show.frames.size(), static_cast<size_t>(c.steps) + 1);

                // The reference starts as the old slide with the screen colour as its back colour.
                // copy() gives ref its own pixels, so drawing on it leaves oldSlide untouched.
                Surface ref = slide(kOdd, gradientOld);
                ref.setBackColor(Show::kScreenColor);
                ref.imageRef() = oldSlide.image().copy();
                // Steps are drawn cumulatively onto ref, which is why only Drag's drawer clears.
                // ASSERT stops this variant at its first mismatching step.
                for (int i = 1; i <= c.steps; ++i) {
                    c.draw(ref, oldSlide, newSlide, v, graded, i);
                    ASSERT_EQ(show.step(i), ref.image()) << "step " << i;
                }
                // A valid run must finish without any dialog.
                EXPECT_TRUE(show.dialogs.messages.empty());
            }
        }
    }
}

// --- Pacing ---

struct PacingCase {
    QString effect;
    int variants;
};

// The four families with their variant counts, shared by the tests that treat them all alike.
const std::vector<PacingCase> kAll = {
    {QStringLiteral("Drag"), 8},
    {QStringLiteral("Mask"), kMaskVariants},
    {QStringLiteral("Shutter"), kShutterVariants},
    {QStringLiteral("Matrix"), kMatrixVariants},
};

// Drawing costs no virtual time here, so each of 4 steps is padded to its 7 ms interval, 4 × 7 =
// 28 ms in all. The screen refreshes once per step plus once for the final copy.
TEST(RectangleEffectsPacing, FastStepsArePaddedToTheInterval) {
    for (const auto &c : kAll) {
        SCOPED_TRACE(c.effect.toStdString());
        Show show({80, 60}, {0.3});
        show.setTimes(c.effect, 4, 7);
        show.play(c.effect);
        EXPECT_EQ(show.clock.tickCount(), 4 * 7);
        EXPECT_EQ(show.dest.refreshCount(), 4 + 1);
    }
}

// The event loop moves the clock 30 ms, past the 10 ms interval, so no step is padded. Each of the
// 4 steps costs its 1 ms sleep plus 30 ms of events, 4 × 31 = 124 ms, and events run exactly once
// per step.
TEST(RectangleEffectsPacing, SlowStepsAreNotPaddedAndLetEventsRunOncePerStep) {
    for (const auto &c : kAll) {
        SCOPED_TRACE(c.effect.toStdString());
        Show show({80, 60}, {0.3});
        show.setTimes(c.effect, 4, 10);
        int events = 0;
        show.context.processEvents = [&] {
            ++events;
            show.clock.advance(30); // a busy event loop makes each step slow
        };
        show.play(c.effect);
        EXPECT_EQ(events, 4);
        EXPECT_EQ(show.clock.tickCount(), 4 * (1 + 30));
    }
}

// --- Failures ---

TEST(RectangleEffectsFailures, BadParametersEndTheEffectWithOneMessageAndTheNewSlideShows) {
    struct Case {
        QString effect;
        QString key;
        QString value;
        QString message;
    };
    // A times key is the effect name followed by kTimesKey, as in Drag + times.
    const QString times = kTimesKey;
    // Each case spoils one key while the rest stay valid (4 steps at 5 ms), so the message comes
    // from that key alone. 40000 steps for Mask exceed a 16-bit count and give Overflow; a count
    // of 0 gives Division by zero.
    const std::vector<Case> cases = {
        {QStringLiteral("Drag"), QStringLiteral("Drag") + times, QStringLiteral("many"),
         kTypeMismatch},
        {QStringLiteral("Drag"), QStringLiteral("Drag") + times, QStringLiteral("0"),
         kDivisionByZero},
        {QStringLiteral("Drag"), QStringLiteral("Drag") + kIntervalKey, QStringLiteral("5ms"),
         kTypeMismatch},
        {QStringLiteral("Mask"), QStringLiteral("Mask") + times, QStringLiteral("0"),
         kDivisionByZero},
        {QStringLiteral("Mask"), QStringLiteral("Mask") + times, QStringLiteral("40000"),
         kOverflow},
        {QStringLiteral("Shutter"), QStringLiteral("ShutterBlock(how many shutters)"),
         QStringLiteral("x"), kTypeMismatch},
        {QStringLiteral("Shutter"), QStringLiteral("ShutterBlock(how many shutters)"),
         QStringLiteral("0"), kDivisionByZero},
        {QStringLiteral("Shutter"), QStringLiteral("ShutterBlock(how many shutters)"),
         QStringLiteral("-3"), QStringLiteral("Subscript out of range")},
        {QStringLiteral("Matrix"), QStringLiteral("MatrixBlock_X(How many squares at horizontal)"),
         QStringLiteral("0"), kDivisionByZero},
        {QStringLiteral("Matrix"), QStringLiteral("MatrixBlock_Y(How many squares at vertical)"),
         QStringLiteral("-1"), QStringLiteral("Subscript out of range")},
        {QStringLiteral("Matrix"), QStringLiteral("MatrixBlock_Y(How many squares at vertical)"),
         QStringLiteral(""), kTypeMismatch},
    };
    const Surface newSlide = slide({80, 60}, gradientNew);
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + QLatin1Char('=') + c.value).toStdString());
        Show show({80, 60}, {0.3});
        show.setTimes(c.effect, 4, 5);
        show.set(c.effect, c.key, c.value);
        show.play(c.effect);
        // Exactly one message, offering only an OK button, whichever key failed.
        EXPECT_EQ(show.dialogs.messageTexts(), QStringList{c.message});
        EXPECT_EQ(show.dialogs.messages.at(0).buttons, MsgButtons::Ok);
        ASSERT_EQ(show.frames.size(), 1u); // only the framework's final copy
        // After the failure, the screen holds the whole new slide.
        EXPECT_EQ(show.frames.back(), newSlide.image());
    }
}

// Unlike 0, a negative step count is no error: there is no message and no step frame, only the
// final copy.
TEST(RectangleEffectsFailures, NegativeStepCountDrawsNothing) {
    for (const auto &c : kAll) {
        SCOPED_TRACE(c.effect.toStdString());
        Show show({80, 60}, {0.3});
        show.setTimes(c.effect, -5, 5);
        show.play(c.effect);
        EXPECT_TRUE(show.dialogs.messages.empty());
        EXPECT_EQ(show.frames.size(), 1u);
    }
}

// Counts far beyond the picture's pixels make every slat or cell narrower
// than half a pixel: nothing shows, and the steps must not walk them all.
TEST(RectangleEffectsFailures, CountsBeyondThePixelsDrawNothingAndFinish) {
    // 2000000000 still fits a 32-bit int, so it parses without Overflow; Matrix gets it on both
    // axes.
    const QString huge = QStringLiteral("2000000000");
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("Shutter"), {QStringLiteral("ShutterBlock(how many shutters)")}},
        {QStringLiteral("Matrix"),
         {QStringLiteral("MatrixBlock_X(How many squares at horizontal)"),
          QStringLiteral("MatrixBlock_Y(How many squares at vertical)")}},
    };
    for (const auto &[effect, keys] : cases) {
        SCOPED_TRACE(effect.toStdString());
        Show show({80, 60}, {0.3});
        show.setTimes(effect, 3, 5);
        for (const QString &key : keys)
            show.set(effect, key, huge);
        show.play(effect);
        // 3 steps plus the final copy. Step 3 still equals the old slide, because no slat or cell
        // was drawn.
        ASSERT_EQ(show.frames.size(), 4u);
        EXPECT_EQ(show.step(3), slide({80, 60}, gradientOld).image());
        EXPECT_TRUE(show.dialogs.messages.empty());
    }
}

// --- Settings ---

TEST(RectangleEffectsSettings, MissingKeysAreWrittenBackWithTheirDefaults) {
    using Entry = MapEffectSettings::Entry;
    const QString d = QStringLiteral("Drag"), m = QStringLiteral("Mask"),
                  s = QStringLiteral("Shutter"), x = QStringLiteral("Matrix");
    // The expected write-backs per family, in the order they must happen; Shutter and Matrix write
    // their count keys after times and interval.
    const std::vector<std::pair<QString, std::vector<Entry>>> cases = {
        {d,
         {{d, d + kTimesKey, QStringLiteral("800")}, {d, d + kIntervalKey, QStringLiteral("5")}}},
        {m,
         {{m, m + kTimesKey, QStringLiteral("400")}, {m, m + kIntervalKey, QStringLiteral("10")}}},
        {s,
         {{s, s + kTimesKey, QStringLiteral("80")},
          {s, s + kIntervalKey, QStringLiteral("20")},
          {s, QStringLiteral("ShutterBlock(how many shutters)"), QStringLiteral("30")}}},
        {x,
         {{x, x + kTimesKey, QStringLiteral("30")},
          {x, x + kIntervalKey, QStringLiteral("20")},
          {x, QStringLiteral("MatrixBlock_X(How many squares at horizontal)"),
           QStringLiteral("20")},
          {x, QStringLiteral("MatrixBlock_Y(How many squares at vertical)"),
           QStringLiteral("20")}}},
    };
    for (const auto &[effect, expected] : cases) {
        SCOPED_TRACE(effect.toStdString());
        // No key is set before play, so every key the effect reads is missing and must come back
        // with its default.
        Show show({40, 30}, {0.3});
        show.play(effect);
        std::vector<Entry> own;
        // Only entries in the effect's own section are kept; the vector comparison then checks
        // both the values and their order.
        for (const Entry &e : show.settings.writtenBack)
            if (e.section == effect)
                own.push_back(e);
        EXPECT_EQ(own, expected);
        EXPECT_TRUE(show.dialogs.messages.empty());
    }
}

// Each family is created by name from the standard registry and must report that same name.
TEST(RectangleEffectsRegistry, TheFourFamiliesAreRegisteredUnderTheirNames) {
    for (const auto &c : kAll) {
        const auto effect = EffectRegistry::standard().create(c.effect);
        ASSERT_NE(effect, nullptr) << c.effect.toStdString();
        EXPECT_EQ(effect->name(), c.effect);
    }
}

} // namespace
} // namespace picbook::testing
