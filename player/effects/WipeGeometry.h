#pragma once

#include <player/effects/effects_export.h>

#include <QRect>
#include <array>

namespace picbook {

// Wipe has 22 variants: 0-7 edges and corners, 8-13 boxes, 14-17 bands,
// 18-19 iris, 20-21 clock.
inline constexpr int kWipeVariants = 22;
inline constexpr int kWipeFirstMasked = 18;

// Sizes a Wipe works with, in pixels: the screen (w, h) and the new slide
// (ws, hs), as the boxes report them.
struct EFFECTS_EXPORT WipeSizes {
    double w = 0;
    double h = 0;
    double ws = 0;
    double hs = 0;
};

enum class WipeSource { New, Old }; // the new slide box, the old slide copy

struct EFFECTS_EXPORT WipeBlit {
    QRect rect; // the same rectangle on the source and on the screen
    WipeSource source = WipeSource::New;
    friend bool operator==(const WipeBlit &, const WipeBlit &) = default;
};

// A few block copies in drawing order, kept without allocating.
struct EFFECTS_EXPORT WipeBlits {
    std::array<WipeBlit, 8> items{};
    int count = 0;
    void add(const QRect &rect, WipeSource source) {
        if (!rect.isEmpty() && count < static_cast<int>(items.size()))
            items[static_cast<size_t>(count++)] = {rect, source};
    }
    [[nodiscard]] const WipeBlit *begin() const { return items.data(); }
    [[nodiscard]] const WipeBlit *end() const { return items.data() + count; }
    // The smallest rectangle holding every copy (empty when there is none).
    [[nodiscard]] QRect bounds() const;
};

// Steps a variant draws: t for the rectangle variants, t / 2 for the masked
// ones (they stop at the first step with 2i > t); none when t < 1.
[[nodiscard]] EFFECTS_EXPORT int wipeStepCount(int variant, int steps);

// The copies of step i (1-based) of a rectangle variant (0-17), exactly as
// the variant draws them: whole-picture copies first, then the shapes.
[[nodiscard]] EFFECTS_EXPORT WipeBlits wipeStepDraws(int variant, int i, int steps,
                                                     const WipeSizes &sizes);

// The copies that turn the frame of step i - 1 into the frame of step i: only
// the pixels that change. Before step 1 the screen and the old slide's copy
// both show the old slide, as the framework hands them over; from there,
// applying the changes of steps 1..i gives the same screen as the draws of
// step i.
[[nodiscard]] EFFECTS_EXPORT WipeBlits wipeStepChanges(int variant, int i, int steps,
                                                       const WipeSizes &sizes);

// The parts of a outside b: at most four rectangles (bands above and below,
// pieces left and right).
[[nodiscard]] EFFECTS_EXPORT std::array<QRect, 4> rectMinus(const QRect &a, const QRect &b);

} // namespace picbook
