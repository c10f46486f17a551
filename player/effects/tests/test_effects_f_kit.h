#pragma once

#include "EffectRegistry.h"
#include "EffectTestKit.h"
#include "PictureEffect.h"

#include <QImage>
#include <memory>
#include <vector>

namespace picbook::test {

// Old and new slides whose every pixel differs from its neighbours and from
// the other slide, so a frame shows exactly where each pixel came from, and
// OR-mixes of old and new differ from both.
inline QRgb oldPixel(int x, int y) {
    return qRgb((x * 7) & 0x55, (y * 11) & 0x55, ((x + y) * 5) & 0x15);
}
inline QRgb newPixel(int x, int y) {
    return qRgb(0x80 | ((x * 3) & 0x2A), 0x80 | ((y * 5) & 0x2A), 0x88 | ((x ^ y) & 0x22));
}

inline void paintPattern(Surface &s, QRgb (*pixel)(int, int)) {
    QImage &img = s.imageRef();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, pixel(x, y));
}

// The framework's boxes with patterned slides instead of plain colours.
struct PatternBoxes {
    explicit PatternBoxes(QSize size) : boxes(size, 0xFF000000u, 0xFF000000u) {
        paintPattern(boxes.scr, newPixel);
        boxes.scr.keepImageAsPicture();
        paintPattern(boxes.dest, oldPixel);
        boxes.tmp.setPicture(boxes.dest.image());
        boxes.tmp2.setPicture(boxes.dest.image());
    }
    Boxes boxes;
};

// The screen after every refresh of one run.
inline std::vector<QImage> recordFrames(Effect &effect, Boxes &b, EffectHarness &h) {
    std::vector<QImage> frames;
    b.dest.setRefreshListener([&](const QRect &) { frames.push_back(b.dest.image().copy()); });
    effect.run(b.refs, h.context);
    b.dest.setRefreshListener({});
    return frames;
}

// The draw that makes pickVariant(count) choose v.
inline double drawFor(int v, int count) {
    return (v + 0.5) / count;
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

} // namespace picbook::test
