#include "DragEffect.h"

#include "EffectMath.h"

#include <cstdlib>

namespace picbook {

namespace {

constexpr std::array<DragDirection, 8> kDirections{{
    {1, 0},
    {1, -1},
    {0, -1},
    {-1, -1},
    {-1, 0},
    {-1, 1},
    {0, 1},
    {1, 1},
}};

// Adds the parts of a outside b to gaps.
void addDifference(DragGaps &gaps, const QRect &a, const QRect &b) {
    if (a.isEmpty())
        return;
    const QRect cut = a.intersected(b);
    auto add = [&gaps](const QRect &r) {
        if (!r.isEmpty() && gaps.count < static_cast<int>(gaps.rects.size()))
            gaps.rects[static_cast<size_t>(gaps.count++)] = r;
    };
    if (cut.isEmpty()) {
        add(a);
        return;
    }
    add(QRect(a.left(), a.top(), a.width(), cut.top() - a.top()));
    add(QRect(a.left(), cut.bottom() + 1, a.width(), a.bottom() - cut.bottom()));
    add(QRect(a.left(), cut.top(), cut.left() - a.left(), cut.height()));
    add(QRect(cut.right() + 1, cut.top(), a.right() - cut.right(), cut.height()));
}

} // namespace

DragDirection dragDirection(int variant) {
    return kDirections[static_cast<size_t>(variant) % kDirections.size()];
}

DragStep dragStep(int variant, int step, double fx, double fy, double wt, double ht) {
    const DragDirection d = dragDirection(variant);
    const double ax = std::abs(d.c * step) * fx;
    const double ay = std::abs(d.b * step) * fy;
    const int rax = roundEvenInt(ax);
    const int ray = roundEvenInt(ay);
    const int restX = roundEvenInt(wt - ax);
    const int restY = roundEvenInt(ht - ay);

    DragStep s;
    s.oldDest = QRect(d.c > 0 ? rax : 0, d.b > 0 ? ray : 0, restX, restY);
    s.oldSource = QPoint(d.c > 0 ? 0 : rax, d.b > 0 ? 0 : ray);

    const int newW = d.c != 0 ? rax : roundEvenInt(wt);
    const int newH = d.b != 0 ? ray : roundEvenInt(ht);
    s.newDest = QRect(d.c < 0 ? restX : 0, d.b < 0 ? restY : 0, newW, newH);
    s.newSource = QPoint(d.c > 0 ? restX : 0, d.b > 0 ? restY : 0);
    return s;
}

DragGaps dragGaps(const DragStep &step, int width, int height) {
    const QRect frame(0, 0, width, height);
    // A copy with a negative size draws nothing (QRect would mirror it).
    auto inFrame = [&frame](const QRect &r) { return r.isEmpty() ? QRect() : r & frame; };
    const QRect oldPart = inFrame(step.oldDest);
    const QRect newPart = inFrame(step.newDest);
    DragGaps outsideOld;
    addDifference(outsideOld, frame, oldPart);
    DragGaps gaps;
    for (int k = 0; k < outsideOld.count; ++k)
        addDifference(gaps, outsideOld.rects[static_cast<size_t>(k)], newPart);
    return gaps;
}

} // namespace picbook
