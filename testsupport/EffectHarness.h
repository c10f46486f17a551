#pragma once

// Everything a transition effect test needs: the four boxes as the framework
// hands them over, virtual time, scripted dialogs, in-memory settings, fixed
// random draws, slides whose pixels tell where they came from, and the frames
// the screen showed.

#include <platform/Clock.h>
#include <platform/Random.h>
#include <player/effects/Effect.h>
#include <player/effects/EffectRegistry.h>
#include <player/effects/MapEffectSettings.h>
#include <player/effects/PictureEffect.h>
#include <slide/Surface.h>
#include <testsupport/ScriptedDialogs.h>

#include <QImage>
#include <memory>
#include <vector>

namespace picbook::testing {

// --- Slides whose pixels say where they came from ---

// Old and new slides that differ in blue; red and green give the source
// position, so a pixel tells which slide it shows and from where.
inline QRgb gradientOld(int x, int y) {
    return qRgb(x * 3, y * 4, 40);
}
inline QRgb gradientNew(int x, int y) {
    return qRgb(x * 3, y * 4, 220);
}

// Old and new slides whose every pixel differs from its neighbours and from
// the other slide, so OR-mixes of old and new (SRCAND/SRCPAINT) differ from
// both.
inline QRgb mixedOld(int x, int y) {
    return qRgb((x * 7) & 0x55, (y * 11) & 0x55, ((x + y) * 5) & 0x15);
}
inline QRgb mixedNew(int x, int y) {
    return qRgb(0x80 | ((x * 3) & 0x2A), 0x80 | ((y * 5) & 0x2A), 0x88 | ((x ^ y) & 0x22));
}

using PixelPattern = QRgb (*)(int, int);

inline void paintPattern(Surface &s, PixelPattern pixel) {
    QImage &img = s.imageRef();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, pixel(x, y));
}

// A surface of the given size painted with a pattern.
inline Surface patternSurface(QSize size, PixelPattern pixel) {
    Surface s(size);
    paintPattern(s, pixel);
    return s;
}

// A surface filled with one colour.
inline Surface filled(QSize size, QRgb colour) {
    Surface s(size);
    s.imageRef().fill(colour);
    return s;
}

// The draw that makes pickVariant(count) choose variant v.
inline double drawFor(int v, int count) {
    return (v + 0.5) / count;
}

// The settings keys every effect section has, after the section's name.
inline const QString kTimesKey = QStringLiteral("Times(How many loop times to finish?)");
inline const QString kIntervalKey =
    QStringLiteral("Interval(ms)(How many milliseconds would computer relax between two process)");

// --- Running one effect ---

// What an effect may use, faked: virtual time, scripted dialogs and
// in-memory settings, with the random draws chosen by the test.
struct EffectHarness {
    explicit EffectHarness(std::vector<double> draws) : random(std::move(draws)) {}

    MapEffectSettings settings;
    VirtualClock clock;
    FixedRandom random;
    ScriptedDialogs dialogs;
    int eventRuns = 0;
    EffectContext context{settings, clock, random, dialogs, [this] { ++eventRuns; }};
};

// The four boxes as the framework hands them over: the new slide in scr, the
// old slide on dest and as the scratch boxes' pictures.
struct Boxes {
    Boxes(QSize size, QRgb oldColour, QRgb newColour)
        : scr(filled(size, newColour)), tmp(size), tmp2(size), dest(filled(size, oldColour)) {
        handOver();
    }
    // The boxes with patterned slides instead of plain colours.
    Boxes(QSize size, PixelPattern oldPattern, PixelPattern newPattern)
        : scr(patternSurface(size, newPattern)), tmp(size), tmp2(size),
          dest(patternSurface(size, oldPattern)) {
        handOver();
    }
    Surface scr, tmp, tmp2, dest;
    EffectBoxes refs{scr, tmp, tmp2, dest};

private:
    void handOver() {
        scr.keepImageAsPicture();
        tmp.setPicture(dest.image());
        tmp2.setPicture(dest.image());
    }
};

// The boxes with the mixed patterns: every frame shows where each pixel came
// from.
struct PatternBoxes {
    explicit PatternBoxes(QSize size) : boxes(size, mixedOld, mixedNew) {}
    Boxes boxes;
};

// The screen after every refresh of one run of an effect on its own.
inline std::vector<QImage> recordFrames(Effect &effect, Boxes &b, EffectHarness &h) {
    std::vector<QImage> frames;
    b.dest.setRefreshListener([&](const QRect &) { frames.push_back(b.dest.image().copy()); });
    effect.run(b.refs, h.context);
    b.dest.setRefreshListener({});
    return frames;
}

// Runs the named effect through the framework with one Effect row of weight
// 100, on plain old and new slides; the screen is checked afterwards.
struct FrameworkRun {
    FrameworkRun(const QString &name, std::unique_ptr<Effect> (*make)(), std::vector<double> draws)
        : harness(std::move(draws)), registry({{name, make}}) {
        harness.settings.set(QStringLiteral("Effect"), QStringLiteral("EffectNumber"),
                             QStringLiteral("1"));
        harness.settings.set(QStringLiteral("Effect"), QStringLiteral("Percent_1"),
                             QStringLiteral("100"));
        harness.settings.set(QStringLiteral("Effect"), QStringLiteral("Effect_1"), name);
    }
    void run() { PictureEffect(true, scr, tmp, tmp2, dest, QString(), harness.context, registry); }
    EffectHarness harness;
    EffectRegistry registry;
    Surface scr = filled(QSize(40, 30), 0xFFFFFFFFu);
    Surface tmp, tmp2;
    Surface dest = filled(QSize(40, 30), 0xFF000000u);
};

// A transition as the player runs it, through the framework with the
// standard effects: the four boxes, the old gradient slide on screen and the
// new one composed, with each refresh of the screen kept as a frame.
struct Show {
    static constexpr quint32 kScreenColor = 0x00123456u; // 0x00BBGGRR
    static constexpr quint32 kSlideColor = 0x00654321u;

    Surface scr, tmp, tmp2, dest;
    MapEffectSettings settings;
    VirtualClock clock;
    FixedRandom random;
    ScriptedDialogs dialogs;
    EffectContext context;
    std::vector<QImage> frames;

    Show(QSize size, std::vector<double> variantDraws)
        : scr(size), dest(size),
          random(withFrameworkDraw(std::move(variantDraws))), context{settings, clock, random,
                                                                      dialogs} {
        scr.setBackColor(kSlideColor);
        dest.setBackColor(kScreenColor);
        paintPattern(scr, gradientNew);
        paintPattern(dest, gradientOld);
        dest.setRefreshListener([this](const QRect &) { frames.push_back(dest.image().copy()); });
        settings.set(QStringLiteral("Effect"), QStringLiteral("EffectNumber"), QStringLiteral("1"));
        settings.set(QStringLiteral("Effect"), QStringLiteral("Percent_1"), QStringLiteral("100"));
    }

    // The framework draws first (the weighted row), then the effect its variant.
    static std::vector<double> withFrameworkDraw(std::vector<double> draws) {
        draws.insert(draws.begin(), 0.0);
        return draws;
    }

    void set(const QString &section, const QString &key, const QString &value) {
        settings.set(section, key, value);
    }
    void setTimes(const QString &section, int steps, int interval) {
        set(section, section + kTimesKey, QString::number(steps));
        set(section, section + kIntervalKey, QString::number(interval));
    }
    void play(const QString &effect) { PictureEffect(true, scr, tmp, tmp2, dest, effect, context); }

    // The frame of step i (1-based); the framework's final copy comes last.
    [[nodiscard]] const QImage &step(int i) const { return frames.at(static_cast<size_t>(i - 1)); }
    // Whether frame f shows the new slide's own pixel at (x, y).
    [[nodiscard]] static bool showsNew(const QImage &f, int x, int y) {
        return f.pixel(x, y) == gradientNew(x, y);
    }
};

} // namespace picbook::testing
