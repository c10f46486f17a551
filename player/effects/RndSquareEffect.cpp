#include "RndSquareEffect.h"

#include "EffectMath.h"
#include "EffectSettingsTable.h"
#include "EffectSupport.h"
#include "TransitionPacer.h"
#include <platform/Clock.h>
#include <platform/Random.h>
#include <slide/Surface.h>

#include <algorithm>
#include <cmath>

namespace picbook {

namespace {

// More cells than a 4K screen has pixels would only exhaust memory.
constexpr long long kMaxCells = 1LL << 23;
const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");
const QString kOutOfMemory = QStringLiteral("Out of memory");

} // namespace

QRect squareRect(const SquareGrid &grid, int n) {
    const int c = (n - 1) / grid.ny + 1;
    const int r = (n - 1) % grid.ny + 1;
    return {roundEvenInt(grid.w * (c - 1) / grid.nx), roundEvenInt(grid.h * (r - 1) / grid.ny),
            roundEvenInt(grid.w / grid.nx + 1), roundEvenInt(grid.h / grid.ny + 1)};
}

std::vector<int> squareOrder(int cells, Random &random) {
    std::vector<int> order;
    if (cells < 1)
        return order;
    order.reserve(static_cast<size_t>(cells));
    // next[k] leads to the first unused cell at or after k (wrapping): every
    // cell it skips is used. Following it with path halving gives the same
    // cell as probing one by one, without the long probes of a full table.
    std::vector<int> next(static_cast<size_t>(cells) + 1);
    for (int k = 1; k <= cells; ++k)
        next[static_cast<size_t>(k)] = k;
    auto firstFree = [&next](int k) {
        while (next[static_cast<size_t>(k)] != k) {
            const int hop = next[static_cast<size_t>(k)];
            next[static_cast<size_t>(k)] = next[static_cast<size_t>(hop)];
            k = hop;
        }
        return k;
    };
    for (int m = 1; m <= cells; ++m) {
        const int drawn = static_cast<int>(std::floor(random.next() * cells)) + 1;
        const int k = firstFree(std::clamp(drawn, 1, cells));
        next[static_cast<size_t>(k)] = k == cells ? 1 : k + 1;
        order.push_back(k);
    }
    return order;
}

int squareRefreshInterval(int cells) {
    return std::max(1, cells / 100);
}

void RndSquareEffect::run(EffectBoxes &boxes, EffectContext &context) {
    const auto columns = readWholeKey(context, effect_settings::RndSquareX);
    if (!columns)
        return;
    const auto rows = readWholeKey(context, effect_settings::RndSquareY);
    if (!rows)
        return;
    if (*columns < 1 || *rows < 1) { // the cell table needs at least one cell
        reportEffectFailure(context, kSubscriptOutOfRange);
        return;
    }
    const long long cells = *columns * *rows;
    if (cells > kMaxCells) {
        reportEffectFailure(context, kOutOfMemory);
        return;
    }
    Surface &dest = boxes.dest;
    const SquareGrid grid{static_cast<int>(*columns), static_cast<int>(*rows),
                          static_cast<double>(dest.width()), static_cast<double>(dest.height())};
    const int count = static_cast<int>(cells);
    const std::vector<int> order = squareOrder(count, context.random);
    const int refreshEvery = squareRefreshInterval(count);

    // One millisecond per square, kept on a running schedule: a plain 1 ms
    // sleep overshoots by a tenth or more on a busy desktop, which over a
    // thousand squares would stretch the transition noticeably.
    TransitionPacer pacer(context, name(), 0, false);
    for (int m = 1; m <= count; ++m) {
        const QRect r = squareRect(grid, order[static_cast<size_t>(m - 1)]);
        Surface::bitBlt(dest, r.x(), r.y(), r.width(), r.height(), boxes.scr, r.x(), r.y(),
                        RasterOp::SrcCopy);
        if (!pacer.endStep(dest, r, 1, m == count, m % refreshEvery == 0))
            return;
    }
}

} // namespace picbook
