#pragma once

#include <slide/Surface.h>

#include <QImage>
#include <random>

namespace picbook::bench {

// A surface of photo-like noise, so no step or copy can take a shortcut on
// uniform pixels. Different seeds give different pictures.
inline Surface noisySurface(QSize size, unsigned seed) {
    Surface s(size);
    std::mt19937 gen(seed);
    QImage &img = s.imageRef();
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xFF000000u | (gen() & 0x00FFFFFFu);
    }
    return s;
}

} // namespace picbook::bench
