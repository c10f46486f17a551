/*
 * Makes single-colour test pictures and finds where a picture differs from its background.
 */
#include "TestImages.h"

namespace picbook::testing {

QImage solidImage(QSize size, QRgb color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QRect paintedBox(const QImage &image, QRgb background) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) != (background | 0xFF000000u))
                box |= QRect(x, y, 1, 1);
    }
    // An empty QRect when every pixel matches.
    return box;
}

} // namespace picbook::testing
