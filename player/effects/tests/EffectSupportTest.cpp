/*
 * Tests the shared effect helpers: reading a whole-number setting with rounding and error reports,
 * writing back a missing key's default, scaling a random fraction to a variant index, and pacing
 * steps on a virtual clock.
 */
#include <player/effects/EffectMath.h>
#include <player/effects/EffectSupport.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

namespace picbook {
namespace {

using testing::EffectHarness;

// Surrounding spaces are ignored and halves round to even, so 12.5 gives 12 and 13.5 gives 14.
// Exponents are accepted, while 3e9 falls outside the accepted range and reports Overflow.
TEST(ReadWholeKey, ConvertsOrReportsTheFailureOnce) {
    const struct {
        const char *text;
        std::optional<long long> value;
        const char *message; // nullptr: none
    } cases[] = {
        {"400", 400, nullptr},
        {" 12.5 ", 12, nullptr},
        {"13.5", 14, nullptr},
        {"-7", -7, nullptr},
        {"1e3", 1000, nullptr},
        {"abc", std::nullopt, "Type mismatch"},
        {"", std::nullopt, "Type mismatch"},
        {"3e9", std::nullopt, "Overflow"},
    };
    for (const auto &c : cases) {
        EffectHarness h({});
        h.settings.set(QStringLiteral("Sec"), QStringLiteral("Key"), QString::fromLatin1(c.text));
        EXPECT_EQ(readWholeKey(h.context, QStringLiteral("Sec"), QStringLiteral("Key"), 5), c.value)
            << c.text;
        ASSERT_EQ(h.dialogs.messages.size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_EQ(h.dialogs.messages[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(h.dialogs.messages[0].buttons, MsgButtons::Ok);
        }
    }
}

// The default is both returned and stored as text in the settings.
TEST(ReadWholeKey, MissingKeyIsTheDefaultAndIsWrittenBack) {
    EffectHarness h({});
    EXPECT_EQ(readWholeKey(h.context, QStringLiteral("Drag"), QStringLiteral("T"), 800), 800);
    EXPECT_EQ(h.settings.value(QStringLiteral("Drag"), QStringLiteral("T")), QStringLiteral("800"));
}

TEST(PickVariant, ScalesTheFractionDown) {
    const struct {
        double r;
        int count, variant;
    } cases[] = {{0.0, 5, 0}, {0.199, 5, 0}, {0.2, 5, 1}, {0.999999, 5, 4}, {0.5, 22, 11}};
    for (const auto &c : cases) {
        FixedRandom random({c.r});
        EXPECT_EQ(pickVariant(random, c.count), c.variant) << c.r;
    }
}

TEST(Pace, StepsLastAtLeastTheirMinimumInWholeMilliseconds) {
    const struct {
        std::int64_t drawingTook, minimum, ends;
    } cases[] = {{0, 20, 20}, {7, 20, 20}, {25, 20, 25}, {3, 0, 3}};
    for (const auto &c : cases) {
        VirtualClock clock(1000);
        const std::int64_t start = clock.tickCount();
        clock.advance(c.drawingTook);
        pace(clock, start, c.minimum);
        EXPECT_EQ(clock.tickCount() - start, c.ends) << c.drawingTook << "/" << c.minimum;
    }
}

TEST(EndPacedStep, RefreshesLetsEventsRunAndSleepsAtLeastOneMillisecond) {
    EffectHarness h({});
    Surface dest(QSize(2, 2));
    for (std::int64_t minimum : {0, 5}) {
        const std::int64_t start = stepStart(h.context);
        endPacedStep(dest, h.context, start, minimum);
        // Even with a minimum of zero, each paced step advances the clock by at least one tick.
        EXPECT_EQ(h.clock.tickCount() - start, std::max<std::int64_t>(1, minimum));
    }
    EXPECT_EQ(dest.refreshCount(), 2);
    EXPECT_EQ(h.eventRuns, 2);
}

} // namespace
} // namespace picbook
