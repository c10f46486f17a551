/*
 * Reads a stored picture size text and works out where the preview pane draws a picture, scaled by
 * one factor and centred.
 */
#include "PreviewFit.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace picbook::designer {

std::optional<QSize> parseSizeText(const QString &text) {
    // Accepts digits, an X of either case and digits, with optional spaces around each; numbers
    // too large for int fail toInt and give nullopt, as do zeros.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*X\\s*(\\d+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool okW = false;
    bool okH = false;
    const int w = m.captured(1).toInt(&okW);
    const int h = m.captured(2).toInt(&okH);
    if (!okW || !okH || w <= 0 || h <= 0)
        return std::nullopt;
    return QSize(w, h);
}

QRect fitPreview(QSize picture, QSize pane) {
    if (picture.isEmpty() || pane.isEmpty())
        return {};
    // c is the larger of the two shrink ratios, so the picture meets the pane on that side:
    // 640x480 in a 320x320 pane gives c = 2, a 320x240 picture at x = 0, y = 40.
    const double c =
        std::max(double(picture.width()) / pane.width(), double(picture.height()) / pane.height());
    const int w = int(std::nearbyint(picture.width() / c));
    const int h = int(std::nearbyint(picture.height() / c));
    const int x = int(std::nearbyint((pane.width() - w) / 2.0));
    const int y = int(std::nearbyint((pane.height() - h) / 2.0));
    return {x, y, w, h};
}

} // namespace picbook::designer
