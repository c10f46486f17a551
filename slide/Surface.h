#pragma once

#include <slide/slide_export.h>

#include <QFont>
#include <QImage>
#include <QRect>
#include <functional>
#include <optional>
#include <span>

namespace picbook {

// Raster operations of the block transfer, with their historical codes.
enum class RasterOp : quint32 {
    SrcCopy = 0x00CC0020u,  // dest = src
    SrcAnd = 0x008800C6u,   // dest = dest & src
    SrcPaint = 0x00EE0086u, // dest = dest | src
};

enum class FillStyle { Solid, Transparent };

// A colour value 0x00BBGGRR as an opaque QImage pixel, and back.
[[nodiscard]] constexpr QRgb colorToRgb(quint32 bgr) {
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
[[nodiscard]] constexpr quint32 rgbToColor(QRgb rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

// One rectangle of a constant-alpha blend (see Surface::clearAndBlend).
struct SLIDE_EXPORT BlendRect {
    QRect dest;
    QRect src;
    int alpha = 0; // 0..255
};

// A picture box of the player: a position in its window, a drawing area in
// pixels with a persistent image, a stored background picture, colours, font
// and a text position. Slides and effects draw only through this API.
// Colours are 0x00BBGGRR. Images are QImage::Format_RGB32 and are kept and
// reused across calls: nothing here allocates per step once sizes are stable.
// Font sizes in points are taken at kDotsPerInch whatever the screen, so an
// off-screen slide comes out the same on every machine.
// All calls belong to the user-interface thread.
class SLIDE_EXPORT Surface {
public:
    static constexpr int kDotsPerInch = 96;

    Surface();
    explicit Surface(QSize size);

    // --- Placement in the window (pixels) ---
    [[nodiscard]] QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect &rect); // resizes the image when the size changes
    void move(int left, int top);
    void resize(QSize size);
    [[nodiscard]] int left() const { return m_geometry.left(); }
    [[nodiscard]] int top() const { return m_geometry.top(); }
    [[nodiscard]] int width() const { return m_geometry.width(); }
    [[nodiscard]] int height() const { return m_geometry.height(); }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // --- Colours, font, text position ---
    [[nodiscard]] quint32 backColor() const { return m_backColor; }
    // Erases the image as clear() does, on the new colour (the picture stays).
    void setBackColor(quint32 bgr);
    [[nodiscard]] quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 bgr) { m_foreColor = bgr; }
    [[nodiscard]] quint32 fillColor() const { return m_fillColor; }
    void setFillColor(quint32 bgr) { m_fillColor = bgr; }
    [[nodiscard]] FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    [[nodiscard]] QFont font() const { return m_font; }
    QFont &fontRef() { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    [[nodiscard]] double currentX() const { return m_currentX; }
    [[nodiscard]] double currentY() const { return m_currentY; }
    void setCurrentPos(double x, double y) {
        m_currentX = x;
        m_currentY = y;
    }

    // --- Picture (stored background) and image (persistent drawing) ---
    [[nodiscard]] const QImage &picture() const { return m_picture; }
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }
    // The picture is shown at (0,0) at its own size on clear(). Setting it
    // erases the image as clear() does, so the image shows the new picture at
    // once; a null picture only removes the current one.
    void setPicture(const QImage &picture);
    // Removes the picture; the image keeps what it shows.
    void clearPicture();
    // Makes the current image the picture (the image "read as a picture").
    void keepImageAsPicture();
    [[nodiscard]] const QImage &image() const { return m_image; }
    QImage &imageRef() { return m_image; }

    // Image = picture on the background colour; without a picture, plain colour.
    void clear();
    // Exactly clear() followed by alphaBlend(*this, r.dest, src, r.src, r.alpha)
    // for each rectangle in order, stopping (false) at the first rejected one.
    // When the picture fills the image and the rectangles tile it without
    // stretching, both are done in one pass over the pixels.
    bool clearAndBlend(const Surface &src, std::span<const BlendRect> rects);
    // Shows the image (or only the changed rectangle) on screen through the
    // refresh listener; coalescing to display frames is the listener's business.
    void refresh();
    void refresh(const QRect &changed);
    void setRefreshListener(std::function<void(const QRect &)> listener) {
        m_onRefresh = std::move(listener);
    }
    [[nodiscard]] int refreshCount() const { return m_refreshCount; }

    // Paints the whole of picture scaled into target (image pixels).
    void paintPicture(const QImage &picture, const QRect &target);
    // Prints one line at the current position (transparent background, fore
    // colour, current font); the position moves one line height down, to x = 0.
    void print(const QString &line);
    // Filled disc, or pie sector between startAngle and endAngle (radians,
    // counter-clockwise from 3 o'clock) with both radii drawn; filled in the
    // fill colour (unless transparent), outlined in outlineColor.
    void circle(QPointF centre, double radius, quint32 outlineColor,
                std::optional<std::pair<double, double>> pieAngles = std::nullopt);

    // Block transfer of a w x h rectangle from src (sx, sy) to dest (dx, dy),
    // clipped to both images; src may be dest, overlapping rectangles are
    // copied as if through a buffer. False when the operation code is unknown.
    static bool bitBlt(Surface &dest, int dx, int dy, int w, int h, const Surface &src, int sx,
                       int sy, RasterOp op);
    // Constant-alpha blend (0..255) of src rect onto dest rect, stretching when
    // the sizes differ (nearest pixel): dest + (src - dest) * alpha / 255,
    // rounded. False when alpha is out of range, a size is negative or the
    // source rectangle leaves the source image; empty rectangles do nothing.
    // The destination rectangle is clipped to the destination image.
    static bool alphaBlend(Surface &dest, const QRect &destRect, const Surface &src,
                           const QRect &srcRect, int alpha);

    // The screen capture (whole desktop); a black picture when impossible.
    [[nodiscard]] static QImage captureDesktop(QSize size);

private:
    void allocateImage(QSize size);
    [[nodiscard]] bool blendsInOnePass(const Surface &src, std::span<const BlendRect> rects) const;

    QRect m_geometry;
    bool m_visible = true;
    quint32 m_backColor = 0x00F0F0F0u; // button face
    quint32 m_foreColor = 0x00000000u;
    quint32 m_fillColor = 0x00000000u;
    FillStyle m_fillStyle = FillStyle::Transparent;
    QFont m_font;
    double m_currentX = 0;
    double m_currentY = 0;
    QImage m_picture;
    QImage m_spare; // a removed picture's buffer, reused by the next one
    QImage m_image;
    int m_refreshCount = 0;
    std::function<void(const QRect &)> m_onRefresh;
};

} // namespace picbook
