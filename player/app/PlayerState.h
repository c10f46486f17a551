#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <QtGlobal>

namespace picbook::player {

// The process-wide state of the player, shared by start-up, album loading, the
// slideshow engine and the window. One object per process, passed by reference
// to whoever needs it. User-interface thread only.
struct PLAYER_EXPORT PlayerState {
    // Running in one of the screen-saver modes (/S, /P, /A, /C).
    bool bolScreenSaver = false;
    // An exit has been requested; the slideshow loop ends when it becomes true.
    bool bolExit = false;
    // A transition is being drawn; the sound timer keeps still meanwhile.
    bool bolInEffect = false;
    // The user's album file now open (not the working copy); empty before the first.
    QString strAlbumFile;
    // The play-order number to show next, and the one on screen.
    qint32 lngNextSequence = 0;
    qint32 lngShownSequence = 0;
    // The argument text the program was started with, untrimmed.
    QString argumentText;

    // The preview of the screen-saver settings: the argument text, trimmed and
    // upper-cased, begins with "/P".
    [[nodiscard]] bool isPreviewText() const {
        return argumentText.trimmed().toUpper().startsWith(QStringLiteral("/P"));
    }
};

} // namespace picbook::player
