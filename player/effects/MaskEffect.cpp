#include "MaskEffect.h"

#include "EffectMath.h"

namespace picbook {

namespace {

struct Signs {
    int x = 0;
    int y = 0;
};

constexpr std::array<Signs, 8> kSlideSigns{{
    {1, 0},
    {1, -1},
    {0, -1},
    {-1, -1},
    {-1, 0},
    {-1, 1},
    {0, 1},
    {1, 1},
}};

MaskCopy copyOf(MaskCopy::From from, int dx, int dy, int w, int h, int sx, int sy) {
    return {from, QRect(dx, dy, w, h), QPoint(sx, sy)};
}

} // namespace

MaskStep maskStep(int variant, long long step, const MaskGeometry &g) {
    const double dx = static_cast<double>(step) * g.fx;
    const double dy = static_cast<double>(step) * g.fy;
    constexpr auto kNew = MaskCopy::From::NewSlide;
    constexpr auto kOld = MaskCopy::From::OldSlide;
    MaskStep s;
    auto add = [&s](const MaskCopy &c) { s.copies[static_cast<size_t>(s.count++)] = c; };

    if (variant >= 0 && variant < 8) {
        const Signs d = kSlideSigns[static_cast<size_t>(variant)];
        const int restX = roundEvenInt(g.wt - dx);
        const int restY = roundEvenInt(g.ht - dy);
        add(copyOf(kNew, d.x < 0 ? restX : 0, d.y < 0 ? restY : 0,
                   d.x != 0 ? roundEvenInt(dx) : roundEvenInt(g.wt),
                   d.y != 0 ? roundEvenInt(dy) : roundEvenInt(g.ht), d.x > 0 ? restX : 0,
                   d.y > 0 ? restY : 0));
        return s;
    }

    const int a = roundEvenInt(g.w / 2);
    const int b = roundEvenInt(g.h / 2);
    const int fullW = roundEvenInt(g.w);
    const int fullH = roundEvenInt(g.h);
    switch (variant) {
    case 8: {
        const int halfW = roundEvenInt((g.w - dx) / 2);
        add(copyOf(kNew, 0, 0, fullW, fullH, 0, 0));
        add(copyOf(kOld, 0, 0, halfW, fullH, roundEvenInt(dx / 2), 0));
        add(copyOf(kOld, roundEvenInt((dx + g.w) / 2), 0, halfW, fullH, a, 0));
        break;
    }
    case 9: {
        const int halfW = roundEvenInt(dx / 2);
        add(copyOf(kNew, 0, 0, halfW, fullH, roundEvenInt((g.w - dx) / 2), 0));
        add(copyOf(kNew, roundEvenInt(g.w - dx / 2), 0, halfW, fullH, a, 0));
        break;
    }
    case 10: {
        const int halfH = roundEvenInt((g.h - dy) / 2);
        add(copyOf(kNew, 0, 0, fullW, fullH, 0, 0));
        add(copyOf(kOld, 0, 0, fullW, halfH, 0, roundEvenInt(dy / 2)));
        add(copyOf(kOld, 0, roundEvenInt((dy + g.h) / 2), fullW, halfH, 0, b));
        break;
    }
    case 11: {
        const int halfH = roundEvenInt(dy / 2);
        add(copyOf(kNew, 0, 0, fullW, halfH, 0, roundEvenInt((g.h - dy) / 2)));
        add(copyOf(kNew, 0, roundEvenInt(g.h - dy / 2), fullW, halfH, 0, b));
        break;
    }
    default:
        break;
    }
    return s;
}

} // namespace picbook
