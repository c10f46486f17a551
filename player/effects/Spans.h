#pragma once

#include <player/effects/effects_export.h>

#include <QRect>

#include <algorithm>
#include <array>

namespace picbook {

// A half-open run of pixels [lo, hi) along one axis. The effects that only
// redraw what changed in a step work out those runs with these helpers.
struct EFFECTS_EXPORT Span {
    int lo = 0;
    int hi = 0;
    [[nodiscard]] bool empty() const { return hi <= lo; }
    [[nodiscard]] int length() const { return empty() ? 0 : hi - lo; }
    friend bool operator==(const Span &, const Span &) = default;
};

// The run of length pixels from start; empty when length <= 0.
[[nodiscard]] inline Span spanAt(int start, int length) {
    return length > 0 ? Span{start, start + length} : Span{start, start};
}

[[nodiscard]] inline Span intersect(Span a, Span b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// A few disjoint runs, kept without allocating.
template <int N> struct SpanList {
    std::array<Span, N> items{};
    int count = 0;
    void add(Span s) {
        if (!s.empty() && count < N)
            items[static_cast<size_t>(count++)] = s;
    }
    [[nodiscard]] const Span *begin() const { return items.data(); }
    [[nodiscard]] const Span *end() const { return items.data() + count; }
};

// The runs of list that lie outside cut.
template <int N> [[nodiscard]] SpanList<N> subtract(const SpanList<N> &list, Span cut) {
    SpanList<N> out;
    for (const Span &s : list) {
        if (cut.empty() || intersect(s, cut).empty()) {
            out.add(s);
            continue;
        }
        out.add({s.lo, cut.lo});
        out.add({cut.hi, s.hi});
    }
    return out;
}

// The runs of a outside b: at most two.
[[nodiscard]] inline SpanList<2> subtract(Span a, Span b) {
    SpanList<2> one;
    one.add(a);
    return subtract(one, b);
}

// The part of dest that a block copy of rect from source (the top-left corner
// in a source image of srcSize) really writes: the transfer is clipped to both
// images, so a copy reaching past its source leaves the rest untouched.
[[nodiscard]] inline QRect copiedArea(const QRect &rect, QPoint source, QSize srcSize,
                                      QSize destSize) {
    if (rect.isEmpty())
        return {};
    const QRect sourceInDest(rect.topLeft() - source, srcSize);
    return rect & sourceInDest & QRect(QPoint(0, 0), destSize);
}

} // namespace picbook
