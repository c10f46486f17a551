#include "Surface.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cmath>
#include <numbers>

namespace picbook {

namespace {

// Qt measures arcs in sixteenths of a degree; the result is within one turn.
int toSixteenthDegrees(double radians) {
    if (!std::isfinite(radians))
        return 0;
    const double sixteenths = std::nearbyint(radians * 180.0 / std::numbers::pi * 16.0);
    return static_cast<int>(std::fmod(sixteenths, 360.0 * 16.0));
}

// Text is measured at the surfaces' fixed 96 DPI even before a surface has an
// image of its own.
const QPaintDevice *measuringDevice(const QImage &image) {
    static const QImage reference = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(Surface::kDotsPerInch / 0.0254));
        img.setDotsPerMeterY(qRound(Surface::kDotsPerInch / 0.0254));
        return img;
    }();
    return image.isNull() ? &reference : &image;
}

} // namespace

void Surface::paintPicture(const QImage &picture, const QRect &target) {
    if (m_image.isNull() || picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    QPainter painter(&m_image);
    if (target.size() == picture.size()) {
        painter.drawImage(target.topLeft(), picture);
        return;
    }
    // Bilinear sampling drops detail when a photo shrinks by more than half;
    // the area-averaging scaler keeps it, at the price of one picture of the
    // target's size.
    if (picture.width() > 2 * target.width() || picture.height() > 2 * target.height()) {
        painter.drawImage(target.topLeft(), picture.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

void Surface::print(const QString &line) {
    const QFontMetricsF metrics(m_font, measuringDevice(m_image));
    if (!m_image.isNull() && !line.isEmpty()) {
        QPainter painter(&m_image);
        painter.setFont(m_font);
        painter.setPen(QColor::fromRgb(colorToRgb(m_foreColor)));
        painter.setBackgroundMode(Qt::TransparentMode);
        // The current position is the top of the text cell, not its baseline.
        painter.drawText(QPointF(m_currentX, m_currentY + metrics.ascent()), line);
    }
    m_currentX = 0;
    m_currentY += metrics.lineSpacing();
}

void Surface::circle(QPointF centre, double radius, quint32 outlineColor,
                     std::optional<std::pair<double, double>> pieAngles) {
    if (m_image.isNull() || !(radius >= 0) || !std::isfinite(centre.x()) ||
        !std::isfinite(centre.y()))
        return;
    QPainter painter(&m_image);
    // Masks are combined with AND and OR afterwards: their edges must stay
    // pure colour, so no antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(colorToRgb(outlineColor)), 0));
    if (m_fillStyle == FillStyle::Solid)
        painter.setBrush(QColor::fromRgb(colorToRgb(m_fillColor)));
    else
        painter.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (!pieAngles) {
        painter.drawEllipse(box);
        return;
    }
    // Whole sixteenths of a degree, so an end angle that is a full turn after
    // the start (2 pi as a float is a hair above 2 pi) still closes the disc.
    constexpr int fullTurn = 360 * 16;
    const int start = toSixteenthDegrees(pieAngles->first);
    int span16 = (toSixteenthDegrees(pieAngles->second) - start) % fullTurn;
    if (span16 < 0)
        span16 += fullTurn;
    // A sweep from an angle back to itself is the whole turn: coinciding radii
    // bound the full disc, not an empty sector.
    if (span16 == 0)
        span16 = fullTurn;
    painter.drawPie(box, start, span16);
}

QImage Surface::captureDesktop(QSize size) {
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(Qt::black);
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return out;
    const QImage grabbed = screen->grabWindow(0).toImage();
    if (!grabbed.isNull()) {
        QPainter painter(&out);
        painter.drawImage(0, 0, grabbed);
    }
    return out;
}

} // namespace picbook
