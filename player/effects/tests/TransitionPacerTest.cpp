/*
 * Tests TransitionPacer, which effects call once per step through endStep with the surface, an
 * optional changed rectangle, the interval, and whether this is the last step. Screens here cost
 * virtual time per refresh. The pacer keeps the total near steps × interval by skipping refreshes
 * of late steps and showing their rectangles with the next shown one. Each record in
 * context.lastTransition is read after the pacer's block has closed. Interruptions end both
 * endStep and pause, real effects stop within one step, and the settings table is searched
 * ignoring case.
 */
#include <player/effects/BlendEffect.h>
#include <player/effects/DragEffect.h>
#include <player/effects/EffectSettingsTable.h>
#include <player/effects/TransitionPacer.h>
#include <player/effects/WipeEffect.h>

#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::testing;

namespace {

// A screen whose every refresh costs `refreshMs` of virtual time, as putting
// a 4K frame on a slow display does.
struct SlowScreen {
    // Each refresh of dest is counted and costs refreshMs of virtual time. The listener keeps this
    // object's address, so a SlowScreen must stay where it was built and outlive every refresh of
    // dest.
    SlowScreen(EffectHarness &h, Surface &dest, std::int64_t refreshMs) {
        dest.setRefreshListener([&h, refreshMs, this](const QRect &) {
            ++refreshes;
            h.clock.advance(refreshMs);
        });
    }
    int refreshes = 0;
};

struct PaceCase {
    const char *name;
    std::int64_t intervalMs;
    std::int64_t refreshMs;
    int steps;
};

class PacerOnASlowScreen : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PacerOnASlowScreen, KeepsTheDurationBySkippingLateStepsOnly) {
    const PaceCase &c = GetParam();
    EffectHarness h({});
    Surface dest(QSize(8, 8));
    SlowScreen screen(h, dest, c.refreshMs);
    const std::int64_t start = h.clock.tickCount();
    {
        TransitionPacer pacer(h.context, QStringLiteral("Test"), 3);
        for (int i = 1; i <= c.steps; ++i)
            ASSERT_TRUE(pacer.endStep(dest, std::nullopt, c.intervalMs, i == c.steps));
    }
    const TransitionRecord &r = h.context.lastTransition;
    EXPECT_EQ(r.effect, QStringLiteral("Test"));
    EXPECT_EQ(r.variant, 3);
    EXPECT_EQ(r.nominalMs, c.intervalMs * c.steps);
    EXPECT_EQ(r.measuredMs, h.clock.tickCount() - start);
    // The duration holds to within a showing or two and a step: the last step
    // is always shown, and every step sleeps its 1 ms.
    EXPECT_LE(r.measuredMs, r.nominalMs + 2 * c.refreshMs + c.intervalMs + 1);
    EXPECT_GE(r.measuredMs, r.nominalMs);
    EXPECT_EQ(r.stepsShown + r.stepsSkipped, c.steps);
    // Only shown steps refresh, one refresh each.
    EXPECT_EQ(screen.refreshes, r.stepsShown);
    if (c.refreshMs < c.intervalMs)
        EXPECT_EQ(r.stepsSkipped, 0); // a fast screen shows every step
    else
        EXPECT_GT(r.stepsSkipped, 0);
    EXPECT_GE(r.stepsShown, 1); // the last step at least
}

INSTANTIATE_TEST_SUITE_P(Screens, PacerOnASlowScreen,
                         ::testing::Values(PaceCase{"FastScreen", 20, 5, 50},
                                           PaceCase{"DragOn4K", 5, 18, 800},
                                           PaceCase{"BlendOn4K", 50, 70, 40},
                                           PaceCase{"SlowerThanEverything", 1, 40, 30}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(TransitionPacer, LateStepsAreShownTogetherWithTheNextShownOne) {
    EffectHarness h({});
    Surface dest(QSize(100, 10));
    std::vector<QRect> shown;
    dest.setRefreshListener([&](const QRect &r) {
        shown.push_back(r);
        h.clock.advance(25); // every showing makes the next two steps late
    });
    {
        TransitionPacer pacer(h.context, QStringLiteral("Test"), 0);
        // Ten-pixel strips side by side, step i at x = 10 i, at a 10 ms interval; only the sixth
        // call is flagged as the last.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(pacer.endStep(dest, QRect(i * 10, 0, 10, 10), 10, i == 5));
    }
    ASSERT_FALSE(shown.empty());
    QRect all;
    for (const QRect &r : shown)
        all |= r;
    // Nothing drawn is lost: the union of what was shown covers every step.
    EXPECT_EQ(all, QRect(0, 0, 60, 10));
    // The last shown rectangle reaches x = 59, so the final step was shown rather than skipped.
    EXPECT_EQ(shown.back().right(), 59);
}

TEST(TransitionPacer, AnInterruptionEndsTheStepAndAPause) {
    EffectHarness h({});
    Surface dest(QSize(4, 4));
    int steps = 0;
    h.context.interrupted = [&] { return steps >= 3; };
    {
        TransitionPacer pacer(h.context, QStringLiteral("Test"), 0);
        // endStep returns false once interrupted reports true, after 3 counted steps. pause then
        // returns false as well, and the clock stays within 4 intervals.
        while (pacer.endStep(dest, std::nullopt, 50, false))
            ++steps;
        EXPECT_FALSE(pacer.pause(500));
    }
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(h.context.lastTransition.interrupted);
    EXPECT_LE(h.clock.tickCount(), 4 * 50);
}

TEST(TransitionPacer, ALongPauseLetsEventsRunAndSeesAnInterruption) {
    EffectHarness h({});
    bool stop = false;
    // Events run during the pause and set stop once 100 ms have passed. pause must notice before
    // 150 ms instead of sleeping the full 500.
    h.context.processEvents = [&] {
        if (h.clock.tickCount() >= 100)
            stop = true;
    };
    h.context.interrupted = [&] { return stop; };
    TransitionPacer pacer(h.context, QStringLiteral("Test"), 0);
    EXPECT_FALSE(pacer.pause(500));
    EXPECT_LT(h.clock.tickCount(), 150);
}

// An exit request during a running transition ends the effect at its next
// step; the framework then shows the whole new slide.
class EffectInterrupted : public ::testing::TestWithParam<const char *> {};

TEST_P(EffectInterrupted, StopsWithinOneStep) {
    Boxes b(QSize(64, 48), 0xFF000000u, 0xFFFFFFFFu);
    EffectHarness h({0.1, 0.1});
    int refreshes = 0;
    b.dest.setRefreshListener([&](const QRect &) { ++refreshes; });
    // The interruption is reported after the second refresh. Each effect must then stop without a
    // third refresh, and the recorded time stays within 100 ms of nominal.
    h.context.interrupted = [&] { return refreshes >= 2; };
    const QString name = QString::fromLatin1(GetParam());
    std::unique_ptr<Effect> effect;
    if (name == QStringLiteral("Blend"))
        effect = std::make_unique<BlendEffect>();
    else if (name == QStringLiteral("Drag"))
        effect = std::make_unique<DragEffect>();
    else
        effect = std::make_unique<WipeEffect>();
    effect->run(b.refs, h.context);
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(h.context.lastTransition.interrupted);
    EXPECT_LT(h.context.lastTransition.measuredMs, h.context.lastTransition.nominalMs + 100);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectInterrupted, ::testing::Values("Blend", "Drag", "Wipe"),
                         [](const auto &tc) { return std::string(tc.param); });

TEST(EffectSettingsTable, EveryEffectKeyIsFoundOnceAndIgnoringCase) {
    for (const EffectSetting &s : allEffectSettings()) {
        // With the section upper-cased and the key lower-cased, the lookup must still find an
        // entry with the same default; an unknown key gives nullptr.
        const EffectSetting *found =
            findEffectSetting(s.sectionName().toUpper(), s.keyName().toLower());
        ASSERT_NE(found, nullptr) << s.key;
        EXPECT_EQ(found->defaultValue, s.defaultValue);
    }
    EXPECT_EQ(findEffectSetting(QStringLiteral("Blend"), QStringLiteral("NoSuchKey")), nullptr);
}

} // namespace
