#include "frmPreviewFullScreen.h"

#include <designer/app/PhotoDesign.h>
#include <designer/app/PhotoSlide.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace picbook::designer {

frmPreviewFullScreen::frmPreviewFullScreen(const PhotoSlide &photo, const PhotoDesign &design,
                                           QWidget *parent)
    : QDialog(parent), m_photo(photo), m_design(design) {
    setObjectName(QStringLiteral("frmPreviewFullScreen"));
    // Full screen, as the player shows the album, so the preview has the
    // slide's very size.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Placed on the whole screen as well, for desktops whose window manager
    // (or none) does not act on the full-screen state.
    const QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void frmPreviewFullScreen::compose() {
    m_slide.setGeometry(QRect(QPoint(0, 0), size()));
    m_photo.compose(m_slide, m_design.backColor(), m_design.viewPercents(), m_design.overlays());
}

void frmPreviewFullScreen::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    compose();
    update();
}

void frmPreviewFullScreen::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (m_slide.image().isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(0, 0, m_slide.image());
}

void frmPreviewFullScreen::mousePressEvent(QMouseEvent *) {
    accept();
}

void frmPreviewFullScreen::mouseDoubleClickEvent(QMouseEvent *) {
    accept();
}

void frmPreviewFullScreen::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace picbook::designer
