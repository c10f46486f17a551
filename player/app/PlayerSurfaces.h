#pragma once

#include <player/app/player_export.h>

#include <slide/Surface.h>

#include <QSize>

namespace picbook::player {

// The picture boxes of the player window. picView is the screen; the others
// are hidden and keep their images from slide to slide, so a step never
// allocates a frame once the size is settled.
struct PLAYER_EXPORT PlayerSurfaces {
    // The screen's colour until the first album colour is applied.
    static constexpr quint32 kInitialViewColor = 0x00400040u;
    // Overlays that leave their colour and font unset (every imported
    // picture's three) take these. White at a size meant for a screen across
    // the room keeps them readable on the default black album background.
    static constexpr quint32 kInitialTextColor = 0x00FFFFFFu;
    static constexpr double kInitialTextPoints = 16.0;

    PlayerSurfaces() {
        picView.setBackColor(kInitialViewColor);
        picProcess.setForeColor(kInitialTextColor);
        picProcess.fontRef().setPointSizeF(kInitialTextPoints);
        for (Surface *hidden : {&picLoadNew, &picProcess, &picTmp, &picTmp2})
            hidden->setVisible(false);
    }

    // The window's resize rule: picView fills the window, picTmp takes its
    // place and size, picProcess and picTmp2 its size.
    void resize(QSize inner) {
        picView.setGeometry(QRect(QPoint(0, 0), inner));
        picTmp.setGeometry(picView.geometry());
        picProcess.resize(picTmp.geometry().size());
        picTmp2.resize(picTmp.geometry().size());
    }

    Surface picView;
    Surface picLoadNew; // holds a picture only; it is painted, never shown
    Surface picProcess;
    Surface picTmp;
    Surface picTmp2;
};

} // namespace picbook::player
