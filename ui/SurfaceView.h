#pragma once

#include <ui/ui_export.h>

#include <QRegion>
#include <QWidget>
#include <functional>

namespace picbook {

class Surface;

// The visible picture box picView: shows a surface's image and repaints only
// the rectangles the surface reports as changed. Several reports before the
// next frame merge into one repaint (QWidget::update coalesces them).
class UI_EXPORT SurfaceView : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceView(Surface &surface, QWidget *parent = nullptr);
    ~SurfaceView() override;

    // Mouse position (widget pixels) while the pointer moves, buttons or not.
    std::function<void(QPoint)> onMouseMove;
    // A key pressed while the view has the focus; true when it was handled.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKey;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Surface &m_surface;
};

} // namespace picbook
