/*
 * Turns the board's twip grid into rectangles, scroll offsets and hit tests, each built from
 * columns() and the row step 2 * kMargin + H + kCaptionHeight, so every method agrees on where
 * thumbnail k lies. Positions are unscrolled, and scrollOffset() says how far the grid moves up.
 * The free functions step the thumbnail size and format byte counts for the status texts.
 */
#include "BoardGeometry.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace picbook::designer {

int BoardGeometry::columns() const {
    const int step = kMargin + thumbnail.width();
    // Example: an inner width of 10000 with the default 2400 wide thumbnail gives 10000 / 2520 = 3
    // columns. A step of zero or less gives one column and no division by zero.
    return step > 0 ? std::max(1, innerWidth / step) : 1;
}

int BoardGeometry::rows(int count) const {
    const int n = columns();
    return count <= 0 ? 0 : (count + n - 1) / n;
}

int BoardGeometry::contentHeight(int count) const {
    // With the default size a row takes 2295 twips, so 7 thumbnails in 3 rows need 120 + 3 * 2295
    // = 7005.
    return kMargin + rows(count) * (2 * kMargin + thumbnail.height() + kCaptionHeight);
}

QRect BoardGeometry::thumbnailRect(int k) const {
    const int n = columns();
    return {kMargin + (k % n) * (kMargin + thumbnail.width()),
            kMargin + (k / n) * (2 * kMargin + thumbnail.height() + kCaptionHeight),
            thumbnail.width(), thumbnail.height()};
}

QRect BoardGeometry::captionRect(int k) const {
    const QRect t = thumbnailRect(k);
    return {t.left(), t.top() + t.height() + kMargin, t.width(), kCaptionHeight};
}

int BoardGeometry::scrollOffset(int v, int count) const {
    const int excess = contentHeight(count) - innerHeight;
    if (excess <= 0)
        return 0;
    // Example: 7005 of content in a 5000 high board leaves 2005, so v = 5000 gives 1002.5, which
    // rounds to 1002.
    return int(std::nearbyint(double(std::clamp(v, 0, kScrollRange)) * excess / kScrollRange));
}

bool BoardGeometry::scrollable(int count) const {
    // bottom() is top + height - 1, so the + 1 is the caption's end. With 7 thumbnails the last
    // caption ends at 6885, below a 5000 board.
    return count > 0 && captionRect(count - 1).bottom() + 1 > innerHeight;
}

std::optional<std::pair<int, int>> BoardGeometry::visible(int v, int count) const {
    if (count <= 0)
        return std::nullopt;
    const int top = scrollOffset(v, count);
    const int rowStep = 2 * kMargin + thumbnail.height() + kCaptionHeight;
    // Rows are counted from the top margin, and max keeps an offset inside that margin at row 0.
    // Example: top 1002 in a 5000 board gives rows 0 to 2, which is thumbnails 0 to 6 of 7.
    const int firstRow = std::max(0, (top - kMargin) / rowStep);
    const int lastRow = std::max(0, (top + innerHeight - kMargin) / rowStep);
    const int n = columns();
    const int first = firstRow * n;
    const int last = std::min(count - 1, (lastRow + 1) * n - 1);
    if (first > last)
        return std::nullopt;
    return std::pair{first, last};
}

std::optional<int> BoardGeometry::dropPosition(QPoint point, int count) const {
    if (count <= 0)
        return std::nullopt;
    const QRect last = thumbnailRect(count - 1);
    // Tested before the loop, so a point past the last row's end never falls back to the grid
    // test.
    if (point.x() > last.right() && point.y() > last.top())
        return count;
    for (int k = 0; k < count; ++k) {
        const QRect r = thumbnailRect(k);
        // Edges included, as the drop is read.
        if (point.x() >= r.left() && point.x() <= r.right() + 1 && point.y() >= r.top() &&
            point.y() <= r.bottom() + 1)
            return k;
    }
    return std::nullopt;
}

std::optional<int> BoardGeometry::itemAt(QPoint point, int count) const {
    if (count <= 0 || point.x() < kMargin || point.y() < kMargin)
        return std::nullopt;
    const int colStep = kMargin + thumbnail.width();
    const int rowStep = 2 * kMargin + thumbnail.height() + kCaptionHeight;
    // A point in the margin after a column or a row still maps to that cell, and the contains test
    // below rejects it.
    const int column = (point.x() - kMargin) / colStep;
    const int row = (point.y() - kMargin) / rowStep;
    if (column >= columns())
        return std::nullopt;
    const int k = row * columns() + column;
    if (k >= count)
        return std::nullopt;
    if (thumbnailRect(k).contains(point) || captionRect(k).contains(point))
        return k;
    return std::nullopt;
}

std::optional<QSize> biggerThumbnail(QSize thumbnail, int innerWidth) {
    if (innerWidth <= thumbnail.width() + 300)
        return std::nullopt;
    return QSize(thumbnail.width() + 100, thumbnail.height() + 75);
}

std::optional<QSize> smallerThumbnail(QSize thumbnail) {
    // Example: a height of 175 would drop to 100, which is refused.
    if (thumbnail.height() - 75 <= 100)
        return std::nullopt;
    return QSize(thumbnail.width() - 100, thumbnail.height() - 75);
}

QString withThousands(qint64 value) {
    QString digits = QString::number(value < 0 ? -value : value);
    // Commas go in from the right every three digits: "1048576" gets them at 4 and then at 1,
    // giving "1,048,576".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace picbook::designer
