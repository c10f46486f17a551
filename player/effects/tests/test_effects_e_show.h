#pragma once

// A transition as the player runs it, for the tests of the Drag, Mask,
// Shutter and Matrix effects: the four boxes, the old slide on screen and the
// new one composed, settings, virtual clock, fixed draws and scripted dialogs.

#include "Clock.h"
#include "MapEffectSettings.h"
#include "PictureEffect.h"
#include "Random.h"
#include "ScriptedDialogs.h"
#include "Surface.h"

#include <vector>

namespace picbook::test {

// Old and new slides differ in blue; red and green give the source position,
// so a pixel tells which slide it shows and from where.
inline QRgb oldPixel(int x, int y) {
    return qRgb(x * 3, y * 4, 40);
}
inline QRgb newPixel(int x, int y) {
    return qRgb(x * 3, y * 4, 220);
}
inline constexpr quint32 kScreenColor = 0x00123456u; // 0x00BBGGRR
inline constexpr quint32 kSlideColor = 0x00654321u;

inline const QString kTimes = QStringLiteral("Times(How many loop times to finish?)");
inline const QString kInterval =
    QStringLiteral("Interval(ms)(How many milliseconds would computer relax between two process)");

// The four boxes of the player, the old slide on screen and the new one
// composed, plus everything an effect reads, with each refresh of the screen
// kept as a frame.
struct Show {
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
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                scr.imageRef().setPixel(x, y, newPixel(x, y));
                dest.imageRef().setPixel(x, y, oldPixel(x, y));
            }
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
        set(section, section + kTimes, QString::number(steps));
        set(section, section + kInterval, QString::number(interval));
    }
    void play(const QString &effect) { PictureEffect(true, scr, tmp, tmp2, dest, effect, context); }

    // The frame of step i (1-based); the framework's final copy comes last.
    [[nodiscard]] const QImage &step(int i) const { return frames.at(static_cast<size_t>(i - 1)); }
};

// The variant fraction that picks variant v of n.
inline double pick(int v, int n) {
    return (v + 0.5) / n;
}

inline bool showsNew(const QImage &f, int x, int y) {
    return f.pixel(x, y) == newPixel(x, y);
}

} // namespace picbook::test
