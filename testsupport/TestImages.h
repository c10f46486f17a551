#pragma once

#include <slide/Surface.h>

#include <QImage>
#include <QRect>

namespace picbook::testing {

// A picture of one colour.
[[nodiscard]] QImage solidImage(QSize size, QRgb color);
// The bounding box of the pixels of `image` that differ from `background`.
[[nodiscard]] QRect paintedBox(const QImage &image, QRgb background);

// A surface whose every pixel is distinct: red = x, green = y, blue = seed.
inline Surface patterned(QSize size, int seed) {
    Surface s(size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            s.imageRef().setPixel(x, y, qRgb(x * 7 + seed, y * 11 + seed, seed * 3 + x + y));
    return s;
}

} // namespace picbook::testing
