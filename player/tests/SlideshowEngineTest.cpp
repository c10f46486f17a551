/*
 * Runs SlideshowEngine on a fake host, a virtual clock and a virtual pump, so that pauses of many
 * seconds pass at once and every slide is stamped with an exact tick. Show wires the parts
 * together; the test schedules actions on the pump at virtual times, then runUntilShown or
 * RunSlideshow runs the engine loop until an exit is requested. The checks read what the host
 * recorded: slide numbers, their ticks, drawn texts, loads, music stops and shutdowns.
 * Parameterised suites cover stop times, commands during a pause and commands during a transition.
 */
#include "FakeSlideshowHost.h"
#include <player/app/PlayerState.h>
#include <player/app/ShowControls.h>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::player;
using picbook::player::test::FakeSlideshowHost;
using picbook::player::test::VirtualPump;

namespace {

// One engine over a fake album, in virtual time.
struct Show {
    // Members are built in declaration order: the clock first, then host and pump, which take it,
    // and the engine last, which takes all of them.
    explicit Show(std::set<qint32> album, QString stopTime = QStringLiteral("5"))
        : host(clock, std::move(album)), pump(clock), engine(state, controls, host, pump, clock) {
        // Set here because the engine is built after the host; the fake host uses this pointer to
        // call back into the engine.
        host.engine = &engine;
        host.stop = std::move(stopTime);
    }
    // Runs until `count` slides have reached the screen (or an action exits).
    void runUntilShown(std::size_t count) {
        // Checked after each slide reaches the screen; >= requests the exit on the count-th slide,
        // so RunSlideshow returns with exactly count slides when no other action exits first.
        host.onShown = [this, count] {
            if (host.shown.size() >= count)
                engine.RequestExit();
        };
        engine.RunSlideshow();
    }

    VirtualClock clock;
    PlayerState state;
    ShowControls controls;
    FakeSlideshowHost host;
    VirtualPump pump;
    SlideshowEngine engine;
};

// Time between consecutive slides: n slides give n - 1 gaps, and zero or one slide gives an empty
// vector.
std::vector<std::int64_t> gaps(const FakeSlideshowHost &host) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 1; i < host.shown.size(); ++i)
        out.push_back(host.shown[i].tick - host.shown[i - 1].tick);
    return out;
}

struct PauseCase {
    const char *name;
    const char *stopTime;
    std::int64_t gapMs;
};

class AutoplayPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(AutoplayPause, ShowsInOrderWrapsAndPausesStopTimePlusThree) {
    Show show({0, 1, 2}, QString::fromLatin1(GetParam().stopTime));
    show.runUntilShown(5);
    // Five slides from a three-slide album show the wrap back to 0 after 2.
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0, 1, 2, 0, 1}));
    EXPECT_EQ(gaps(show.host), std::vector<std::int64_t>(4, GetParam().gapMs));
    EXPECT_EQ(show.host.texts, (std::vector<qint32>{0, 1, 2, 0, 1}));
    EXPECT_EQ(show.host.shutdowns, 1);
}

// The gap is StopTime plus 3 seconds: "5" gives 8000 and "0" gives 3000; " 2 " shows that blanks
// are trimmed (5000), while text that is no whole number, such as "abc" or "1.5", gives no pause
// at all.
INSTANTIATE_TEST_SUITE_P(StopTimes, AutoplayPause,
                         ::testing::Values(PauseCase{"Five", "5", 8000},
                                           PauseCase{"Zero", "0", 3000},
                                           PauseCase{"TwoWithBlanks", " 2 ", 5000},
                                           PauseCase{"NotANumber", "abc", 0},
                                           PauseCase{"Fraction", "1.5", 0}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(SlideshowEngine, StepsOverGapsInThePlayOrder) {
    // Positions 1, 3 and 4 do not exist; the show steps from 0 to 2 to 5 and wraps to 0.
    Show show({0, 2, 5});
    show.runUntilShown(4);
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0, 2, 5, 0}));
}

// A command given during the autoplay pause after slide 0 (at 1 s) takes
// effect when the pause ends.
struct CommandCase {
    const char *name;
    std::function<void(SlideshowEngine &)> command;
    // Virtual millisecond at which the pump runs the command.
    std::int64_t at;
    std::vector<qint32> expected;
};

class CommandDuringPause : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandDuringPause, NextSlideFollowsTheRule) {
    Show show({0, 1, 2, 3, 4});
    const auto &c = GetParam();
    // c refers to the parameter held by the test framework and show lives until the end of the
    // test, so capturing both by reference is valid while the engine runs.
    show.pump.at(c.at, [&] { c.command(show.engine); });
    show.runUntilShown(c.expected.size());
    EXPECT_EQ(show.host.shownNumbers(), c.expected);
    // The pause is never cut short by a command.
    EXPECT_EQ(gaps(show.host), std::vector<std::int64_t>(c.expected.size() - 1, 8000));
}

// With the default 8-second gap, slides appear at 0, 8000, 16000, 24000 and 32000 ms. Back at 1000
// repeats 0; forward at 33000 follows slide 4 with 0; firstPicture at 17000, after slide 2, gives
// 0 then 1; lastPicture at 1000 jumps to 4; chooseSequence(2) gives 2 then 3.
INSTANTIATE_TEST_SUITE_P(
    Navigation, CommandDuringPause,
    ::testing::Values(
        CommandCase{"BackAtZeroStaysZero", [](SlideshowEngine &e) { e.back(); }, 1000, {0, 0, 1}},
        CommandCase{"ForwardAtLastGivesZero",
                    [](SlideshowEngine &e) { e.forward(); },
                    33000,
                    {0, 1, 2, 3, 4, 0}},
        CommandCase{
            "FirstPicture", [](SlideshowEngine &e) { e.firstPicture(); }, 17000, {0, 1, 2, 0, 1}},
        CommandCase{"LastPicture", [](SlideshowEngine &e) { e.lastPicture(); }, 1000, {0, 4, 0}},
        CommandCase{
            "ListChoice", [](SlideshowEngine &e) { e.chooseSequence(2); }, 1000, {0, 2, 3}}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(SlideshowEngine, ManualModeWaitsAndFollowsNavigationWithin100ms) {
    Show show({0, 1, 2});
    // Autoplay off during the first pause: the show then waits for the user.
    show.pump.at(1000, [&] { show.controls.isAutoPlay = false; });
    show.pump.at(60000, [&] { show.engine.forward(); });
    show.pump.at(70000, [&] { show.engine.lastPicture(); });
    show.pump.at(80000, [&] { show.engine.forward(); });
    show.runUntilShown(4);

    // Forward gives 1, lastPicture gives 2 (the last of three), and forward from the last wraps to
    // 0.
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0, 1, 2, 0}));
    const std::int64_t commands[] = {60000, 70000, 80000};
    // Each command must show its slide no sooner than the command and at most 100 ms later.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(show.host.shown[i + 1].tick, commands[i]);
        EXPECT_LE(show.host.shown[i + 1].tick, commands[i] + 100);
    }
    EXPECT_FALSE(show.controls.dirHand);
}

TEST(SlideshowEngine, ManualModeFromTheStartHoldsTheFirstPhoto) {
    Show show({0, 1, 2});
    // Switched off before the run starts, so even the first slide waits for a command that never
    // comes in 600 seconds.
    show.controls.isAutoPlay = false;
    show.pump.at(600000, [&] { show.engine.RequestExit(); });
    show.engine.RunSlideshow();
    EXPECT_TRUE(show.host.shown.empty());
    EXPECT_EQ(show.host.loaded, -1); // the loaded photo was put back
}

TEST(SlideshowEngine, ExitDuringAPauseEndsWithinOnePoll) {
    Show show({0, 1, 2});
    // At 3000 ms the show is inside the 8-second pause after slide 0.
    show.pump.at(3000, [&] { show.engine.RequestExit(); });
    show.engine.RunSlideshow();
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0}));
    // The exit must be noticed within one poll period of the wait, not at the end of the pause.
    EXPECT_LE(show.clock.tickCount(), 3000 + SlideshowEngine::kWaitSecondsPollMs);
    EXPECT_EQ(show.host.musicStops, 1);
    EXPECT_EQ(show.host.shutdowns, 1);
}

TEST(SlideshowEngine, WithoutAnAlbumTheLoopIdlesInsteadOfSpinning) {
    Show show({});
    // The empty album never gets a slide, so only the exit ends the run.
    show.pump.at(5000, [&] { show.engine.RequestExit(); });
    show.engine.RunSlideshow();
    EXPECT_TRUE(show.host.shown.empty());
    // Every round waits on the event queue for the idle period.
    EXPECT_LE(show.host.loads, 5000 / SlideshowEngine::kIdleMs + 1);
    EXPECT_EQ(show.host.shutdowns, 1);
}

TEST(SlideshowEngine, AnAlbumOpenedWhileIdleStartsPlaying) {
    Show show({});
    // The album appears at 2000 ms by giving the host positions and setting the next position to
    // 0.
    show.pump.at(2000, [&] {
        show.host.sequence = {0, 1};
        show.state.lngNextSequence = 0;
    });
    show.runUntilShown(2);
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0, 1}));
    // The idle loop must notice the new album within one idle period.
    EXPECT_LE(show.host.shown[0].tick, 2000 + SlideshowEngine::kIdleMs);
}

TEST(SlideshowEngine, PreviewModeDrawsNoTextsAndPausesOneSecond) {
    Show show({0, 1});
    // Screen-saver mode with a "/p" argument is the preview case.
    show.state.bolScreenSaver = true;
    show.state.argumentText = QStringLiteral("/p 1234");
    show.runUntilShown(3);
    EXPECT_TRUE(show.host.texts.empty());
    EXPECT_EQ(gaps(show.host), (std::vector<std::int64_t>{1000, 1000}));
}

TEST(SlideshowEngine, WaitSecondsCountsSecondBoundaries) {
    // Started 400 ms into a second, a 3-second wait ends at the third boundary.
    Show show({});
    // Starting at 400 ms, the wait ends at 3000, so it lasts 2600 ms rather than 3000.
    show.clock.advance(400);
    show.engine.WaitSeconds(3);
    EXPECT_EQ(show.clock.tickCount(), 3000);
}

TEST(SlideshowEngine, AFarAwayPositionIsFoundInOneQuery) {
    // A hostile album: one row at 2,000,000,000 after slide 0. Stepping over
    // the gap must not probe every number in between.
    Show show({0, 2000000000});
    show.runUntilShown(3);
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0, 2000000000, 0}));
    // Three slides need at most three next-position queries, one per step.
    EXPECT_LE(show.host.nextQueries, 3);
}

TEST(SlideshowEngine, APositionWithoutItsPictureIsSkipped) {
    // Position 0's picture row is missing: the show goes on with 1 and 2 and
    // wraps past 0 again, instead of a blank screen for ever.
    Show show({0, 1, 2});
    show.host.broken = {0};
    show.runUntilShown(4);
    EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{1, 2, 1, 2}));
}

TEST(SlideshowEngine, AnAlbumOfOnlyBrokenPositionsStillSeesTheExit) {
    // Both positions are broken, so no slide can ever be shown.
    Show show({0, 5});
    show.host.broken = {0, 5};
    show.pump.at(2000, [&] { show.engine.RequestExit(); });
    show.engine.RunSlideshow();
    EXPECT_TRUE(show.host.shown.empty());
    // Even with nothing to show, the loop sees the exit request within one idle period.
    EXPECT_LE(show.clock.tickCount(), 2000 + SlideshowEngine::kIdleMs);
    EXPECT_EQ(show.host.shutdowns, 1);
}

struct CutCase {
    const char *name;
    std::function<void(SlideshowEngine &)> command;
    // Whether the command ends the whole show rather than only cutting the transition short.
    bool exits;
};

class CommandDuringTransition : public ::testing::TestWithParam<CutCase> {};

TEST_P(CommandDuringTransition, EndsTheTransitionAtItsNextStep) {
    Show show({0, 1, 2, 3});
    const auto &c = GetParam();
    bool cutSeen = false;
    bool exitSeen = false;
    show.host.duringTransition = [&] {
        // Only the first transition, toward slide 0, is acted on; later transitions run normally.
        if (!show.host.shown.empty())
            return;
        c.command(show.engine);
        // What the effect framework asks after every step.
        cutSeen = show.controls.cutTransition;
        exitSeen = show.state.bolExit;
    };
    show.runUntilShown(3);
    // Every command must raise at least one of the flags the effect framework polls.
    EXPECT_EQ(cutSeen || exitSeen, true);
    EXPECT_EQ(exitSeen, c.exits);
    EXPECT_FALSE(show.controls.cutTransition); // cleared after the transition
    if (c.exits) {
        // An exit during the first transition still counts slide 0 as shown, and then the show
        // ends.
        EXPECT_EQ(show.host.shownNumbers(), (std::vector<qint32>{0}));
        EXPECT_EQ(show.host.shutdowns, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandDuringTransition,
    ::testing::Values(CutCase{"Exit", [](SlideshowEngine &e) { e.RequestExit(); }, true},
                      CutCase{"Forward", [](SlideshowEngine &e) { e.forward(); }, false},
                      CutCase{"Back", [](SlideshowEngine &e) { e.back(); }, false},
                      CutCase{"First", [](SlideshowEngine &e) { e.firstPicture(); }, false},
                      CutCase{"Last", [](SlideshowEngine &e) { e.lastPicture(); }, false}),
    [](const auto &tc) { return std::string(tc.param.name); });

} // namespace
