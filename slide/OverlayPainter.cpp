/*
 * Paints the text overlays of a slide onto a Surface. paintOverlays skips overlays that are hidden
 * or far off the surface, places each one at a per cent of the surface size, applies whichever
 * font fields the overlay has through applyFont, and prints its text line by line.
 */
#include "OverlayPainter.h"

#include "SlideGeometry.h"
#include "Surface.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace picbook::slide {

namespace {

void applyFont(QFont &font, const TextOverlay &o) {
    // Only the fields an overlay has are set.
    if (o.fontName)
        font.setFamily(*o.fontName);
    if (o.fontSize)
        font.setPointSizeF(std::min(*o.fontSize, kMaxFontPoints));
    if (o.bold)
        font.setBold(*o.bold);
    if (o.italic)
        font.setItalic(*o.italic);
    if (o.underline)
        font.setUnderline(*o.underline);
    if (o.strikeout)
        font.setStrikeOut(*o.strikeout);
}

} // namespace

void paintOverlays(Surface &surface, const std::vector<TextOverlay> &overlays) {
    const int width = surface.width();
    const int height = surface.height();
    for (const TextOverlay &o : overlays) {
        // An overlay with no visibility value is treated as hidden.
        if (!o.visible.value_or(false))
            continue;
        const double xp = o.xPercent.value_or(0.0);
        const double yp = o.yPercent.value_or(0.0);
        // Skipped before conversion, so far-off values never reach percentOf.
        if (std::fabs(xp) > kMaxTextPercent || std::fabs(yp) > kMaxTextPercent)
            continue;
        const int x = percentOf(xp, width);
        const int y = percentOf(yp, height);
        surface.setCurrentPos(x, y);
        applyFont(surface.fontRef(), o);
        if (o.foreColor)
            surface.setForeColor(*o.foreColor);

        if (o.text.isEmpty())
            continue;
        // Only CR LF separates lines; a lone LF stays inside a line.
        const QStringList lines = o.text.split(QStringLiteral("\r\n"));
        for (const QString &line : lines) {
            // Lines below the slide cannot be seen: stop instead of laying
            // out an arbitrarily long text.
            if (surface.currentY() > height)
                break;
            surface.print(line.left(kMaxLineLength));
            // The x goes back to the overlay's left edge, keeping the y that print left, so the
            // next line starts below at the same column.
            surface.setCurrentPos(x, surface.currentY());
        }
    }
}

} // namespace picbook::slide
