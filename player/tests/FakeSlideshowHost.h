/*
 * Test doubles for the slideshow engine: VirtualPump stands in for the event loop and
 * FakeSlideshowHost for the album and the screen. Both share one VirtualClock: idle() on the pump
 * advances it and runs any actions scheduled with at(), and the host stamps each slide it shows
 * with the clock's tick. The host records what it was asked to load, compose, caption and show,
 * and counts music stops and shutdowns. Tests can therefore assert on shownNumbers() and counters
 * instead of pixels. Play-order choices reach the engine only through the engine pointer a test
 * sets.
 */
#pragma once

#include <platform/Clock.h>
#include <player/app/EventPump.h>
#include <player/app/SlideshowEngine.h>
#include <player/app/SlideshowHost.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace picbook::player::test {

// A pump over a virtual clock: idle() advances time, and actions scheduled
// at virtual times run as "events" once their time has come.
class VirtualPump final : public EventPump {
public:
    explicit VirtualPump(VirtualClock &clock) : m_clock(clock) {}
    // Actions for the same tick run in the order they were added, because std::multimap keeps
    // equal keys in insertion order.
    void at(std::int64_t tick, std::function<void()> action) {
        m_actions.emplace(tick, std::move(action));
    }
    // Runs only actions already due; it never moves time.
    void processEvents() override { runDue(); }
    void idle(int ms) override {
        ++idleCalls;
        m_clock.advance(ms);
        runDue();
    }
    // Only counts the call; there is no real wait to interrupt.
    void wake() override { ++wakes; }

    int idleCalls = 0;
    int wakes = 0;

private:
    void runDue() {
        // Each action is moved out and erased before it runs, so it may call at() itself. The loop
        // rereads begin() each turn, so an action scheduled for a tick already reached runs in the
        // same call.
        while (!m_actions.empty() && m_actions.begin()->first <= m_clock.tickCount()) {
            auto action = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            action();
        }
    }
    VirtualClock &m_clock;
    std::multimap<std::int64_t, std::function<void()>> m_actions;
};

// An album of play-order numbers whose "slides" are recorded when they reach
// the screen, with the virtual time of the transition.
class FakeSlideshowHost final : public SlideshowHost {
public:
    struct Shown {
        qint32 number;
        std::int64_t tick;
    };

    FakeSlideshowHost(VirtualClock &clock, std::set<qint32> album)
        : sequence(std::move(album)), m_clock(clock) {}

    // lower_bound gives the first position at or after n, so in album {0,2,5} a load of 3 loads 5.
    // Past the end the result is NoPosition with n; a position in broken gives NoPicture.
    LoadResult loadSlidePicture(qint32 n) override {
        ++loads;
        const auto it = sequence.lower_bound(n);
        if (it == sequence.end())
            return {Load::NoPosition, n};
        if (broken.count(*it) != 0)
            return {Load::NoPicture, *it};
        loaded = *it;
        return {Load::Loaded, *it};
    }
    void emptyLoadedPicture() override { loaded = -1; }
    // composed copies whatever was loaded at compose time, and runTransition records composed, so
    // each shown entry names the picture loaded when the slide was composed.
    void composeSlide(bool) override { composed = loaded; }
    void drawTexts(qint32 n) override { texts.push_back(n); }
    // duringTransition runs before the slide is recorded and onShown after it, so a command given
    // in the middle sees the previous list of shown slides.
    void runTransition(bool) override {
        if (duringTransition)
            duringTransition();
        shown.push_back({composed, m_clock.tickCount()});
        if (onShown)
            onShown();
    }
    std::optional<qint32> maxSequence() override {
        if (sequence.empty())
            return std::nullopt;
        return *sequence.rbegin();
    }
    // Uses the same lower_bound rule as loadSlidePicture: the first position at or after k, or
    // nothing past the end.
    std::optional<qint32> nextSequence(qint32 k) override {
        ++nextQueries;
        const auto it = sequence.lower_bound(k);
        if (it == sequence.end())
            return std::nullopt;
        return *it;
    }
    // Does nothing until a test sets engine.
    void selectSequenceEntry(qint32 n) override {
        if (engine)
            engine->chooseSequence(n);
    }
    QString stopTime() override { return stop; }
    bool windowVisible() override { return true; }
    void focusWindow() override {}
    void tryEndScreenSaver() override {}
    void stopMusic() override { ++musicStops; }
    void shutdown() override { ++shutdowns; }

    [[nodiscard]] std::vector<qint32> shownNumbers() const {
        std::vector<qint32> out;
        for (const auto &s : shown)
            out.push_back(s.number);
        return out;
    }

    SlideshowEngine *engine = nullptr;
    std::function<void()> onShown;
    std::vector<Shown> shown;
    std::vector<qint32> texts;
    QString stop = QStringLiteral("5");
    qint32 loaded = -1;
    qint32 composed = -1;
    int loads = 0;
    int nextQueries = 0;
    // Positions whose picture row is missing.
    std::set<qint32> broken;
    // Runs inside every transition, as a command given meanwhile would.
    std::function<void()> duringTransition;
    int musicStops = 0;
    int shutdowns = 0;

    std::set<qint32> sequence;

private:
    VirtualClock &m_clock;
};

} // namespace picbook::player::test
