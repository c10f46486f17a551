#pragma once

#include <slide/Surface.h>

#include <QDialog>

class QPushButton;

namespace picbook::designer {

class PhotoDesign;
class PhotoSlide;

// The full-screen preview of the photo editor: the slide as the player
// composes it, from the editor's boxes, at the size of the screen. A click,
// Enter or Esc closes it.
class frmPreviewFullScreen : public QDialog {
    Q_OBJECT
public:
    frmPreviewFullScreen(const PhotoSlide &photo, const PhotoDesign &design,
                         QWidget *parent = nullptr);

    // The slide shown, at the window's size.
    [[nodiscard]] const Surface &slide() const { return m_slide; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void compose();

    const PhotoSlide &m_photo;
    const PhotoDesign &m_design;
    Surface m_slide;
};

} // namespace picbook::designer
