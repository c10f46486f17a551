#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <QRect>
#include <vector>

namespace picbook {

// An Nx x Ny grid on a w x h picture (pixels).
struct EFFECTS_EXPORT SquareGrid {
    int nx = 1;
    int ny = 1;
    double w = 0;
    double h = 0;
};

// The copy of cell n (1-based, numbered down each column, column by column):
// at (round(w * (c - 1) / nx), round(h * (r - 1) / ny)), sized
// round(w / nx + 1) x round(h / ny + 1), one pixel more than a cell so that
// neighbours never leave a gap.
[[nodiscard]] EFFECTS_EXPORT QRect squareRect(const SquareGrid &grid, int n);

// The order of the cells 1..cells: for each square a draw k = floor(r * cells)
// + 1, moved on to the next unused cell (wrapping) when k is taken. Every cell
// comes exactly once; the same draws give the same order.
[[nodiscard]] EFFECTS_EXPORT std::vector<int> squareOrder(int cells, Random &random);

// Squares between two refreshes: cells / 100, and every square for grids of
// fewer than 100 cells.
[[nodiscard]] EFFECTS_EXPORT int squareRefreshInterval(int cells);

// Replaces the old slide with the new one square by square in a random order
// until every cell of the grid is copied. Section "RndSquare": Nx ("RndSquare
// Number_X(How many squares at horizontal)", default 40) and Ny (the same key
// for Y, whose name lacks its closing parenthesis, default 30). One block
// copy and 1 ms per square (square m ends no earlier than m ms after the
// first began); the screen is refreshed about a hundred times in all.
class EFFECTS_EXPORT RndSquareEffect final : public Effect {
public:
    [[nodiscard]] QString name() const override { return QStringLiteral("RndSquare"); }
    void run(EffectBoxes &boxes, EffectContext &context) override;
};

} // namespace picbook
