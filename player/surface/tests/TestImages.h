#pragma once

#include "Surface.h"

#include <QGuiApplication>

namespace picbook::test {

// Fonts and painting need a GUI application; one lives for the whole run.
inline void ensureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "surface_tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// A surface whose every pixel is distinct: red = x, green = y, blue = seed.
inline Surface patterned(QSize size, int seed) {
    Surface s(size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            s.imageRef().setPixel(x, y, qRgb(x * 7 + seed, y * 11 + seed, seed * 3 + x + y));
    return s;
}

} // namespace picbook::test
