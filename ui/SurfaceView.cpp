/*
 * Shows a Surface's image in a widget and forwards mouse moves and key presses to the owner's
 * callbacks. While the view exists, the surface's refresh listener schedules a repaint of each
 * changed rectangle, and paintEvent copies just that area straight from the image.
 */
#include "SurfaceView.h"

#include <slide/Surface.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace picbook {

SurfaceView::SurfaceView(Surface &surface, QWidget *parent) : QWidget(parent), m_surface(surface) {
    setObjectName(QStringLiteral("picView"));
    // Every pixel comes from the surface: no background erase, no blending
    // with the parent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_surface.setRefreshListener([this](const QRect &changed) { update(changed); });
}

SurfaceView::~SurfaceView() {
    // Cleared so the surface no longer calls into a destroyed widget.
    m_surface.setRefreshListener({});
}

void SurfaceView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QImage &image = m_surface.image();
    const QRect dirty = event->rect();
    if (image.isNull()) {
        // With no image yet, the dirty area is filled with the surface's back colour.
        painter.fillRect(dirty, QColor::fromRgb(colorToRgb(m_surface.backColor())));
        return;
    }
    // The dirty rectangle is copied one to one, since widget and image coordinates coincide.
    painter.drawImage(dirty.topLeft(), image, dirty);
    // Parts of the widget the image does not cover (a resize in progress).
    const QRegion outside = QRegion(dirty) - QRegion(image.rect());
    for (const QRect &r : outside)
        painter.fillRect(r, QColor::fromRgb(colorToRgb(m_surface.backColor())));
}

void SurfaceView::mouseMoveEvent(QMouseEvent *event) {
    if (onMouseMove)
        onMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void SurfaceView::keyPressEvent(QKeyEvent *event) {
    if (onKey && onKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // Unhandled keys go to QWidget, which passes them on to the parent.
    QWidget::keyPressEvent(event);
}

} // namespace picbook
