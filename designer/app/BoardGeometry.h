#pragma once

#include <designer/app/designer_export.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace picbook::designer {

// The thumbnail board's grid, in twips. Thumbnail k of the play order sits in
// column k mod n and row k div n; its caption line lies under it.
struct DESIGNER_EXPORT BoardGeometry {
    static constexpr int kMargin = 120;        // left and top edge, and between columns
    static constexpr int kCaptionHeight = 255; // the caption line
    static constexpr int kScrollRange = 10000; // the scroll bar's values 0 .. this

    QSize thumbnail{2400, 1800}; // W x H
    int innerWidth = 0;          // of the board
    int innerHeight = 0;

    // Columns that fit: inner width / (margin + W), at least 1.
    [[nodiscard]] int columns() const;
    [[nodiscard]] int rows(int count) const;
    // Height of the whole grid of count thumbnails.
    [[nodiscard]] int contentHeight(int count) const;
    // Thumbnail k's rectangle, before scrolling.
    [[nodiscard]] QRect thumbnailRect(int k) const;
    // Its caption line: same left and width, margin below the picture.
    [[nodiscard]] QRect captionRect(int k) const;
    // How far the grid moves up at scroll value v (0 .. kScrollRange).
    [[nodiscard]] int scrollOffset(int v, int count) const;
    // The scroll bar is enabled only while the last caption reaches below
    // the board.
    [[nodiscard]] bool scrollable(int count) const;
    // The thumbnails that lie, wholly or partly, in the board at scroll
    // value v: [first, last], or nullopt when none.
    [[nodiscard]] std::optional<std::pair<int, int>> visible(int v, int count) const;

    // Where a drop at point (board coordinates, unscrolled) puts a dragged
    // selection: before the thumbnail whose rectangle holds the point (edges
    // included), at the end (count) right of and below the top of the last
    // thumbnail, or nowhere.
    [[nodiscard]] std::optional<int> dropPosition(QPoint point, int count) const;
    // The thumbnail under point (board coordinates, unscrolled), its caption
    // line included; nullopt between them.
    [[nodiscard]] std::optional<int> itemAt(QPoint point, int count) const;
};

// Zoom steps of the thumbnail size: Bigger adds 100 x 75 twips while the
// board is more than 300 twips wider than a thumbnail; Smaller takes them off
// while the height stays above 100 + 75. nullopt: the step is not allowed.
[[nodiscard]] DESIGNER_EXPORT std::optional<QSize> biggerThumbnail(QSize thumbnail, int innerWidth);
[[nodiscard]] DESIGNER_EXPORT std::optional<QSize> smallerThumbnail(QSize thumbnail);

// "1,048,576": a whole number with thousands separators, whatever the locale.
[[nodiscard]] DESIGNER_EXPORT QString withThousands(qint64 value);

} // namespace picbook::designer
