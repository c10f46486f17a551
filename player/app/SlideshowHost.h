#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <QtGlobal>
#include <optional>

namespace picbook::player {

// What the slideshow engine asks of the rest of the player: the album, the
// composition of a slide, the transition, the play-order list and the window.
// The program's host (PlayerHost) does the real work; tests put a recorder here.
class PLAYER_EXPORT SlideshowHost {
public:
    virtual ~SlideshowHost() = default;

    enum class Load {
        Loaded,     // the photo of the first number >= n is in picLoadNew
        NoPosition, // no album open, or no play-order number >= n
        NoPicture,  // `position` (>= n) has a row but no loadable picture
    };
    struct LoadResult {
        Load status = Load::NoPosition;
        qint32 position = 0;
    };
    // Loads the photo of the first play-order number >= n into picLoadNew.
    virtual LoadResult loadSlidePicture(qint32 n) = 0;
    // Removes the loaded photo from picLoadNew.
    virtual void emptyLoadedPicture() = 0;
    // Composes the loaded photo into picProcess (fitted, on the album colour).
    virtual void composeSlide(bool stretch) = 0;
    // Prints the overlays of play-order number n onto picProcess.
    virtual void drawTexts(qint32 n) = 0;
    // Brings picProcess onto the screen, with a transition when effectsOn.
    virtual void runTransition(bool effectsOn) = 0;

    // The largest play-order number; nullopt with no album or on failure.
    virtual std::optional<qint32> maxSequence() = 0;
    // The first play-order number >= k that has a row, in one query;
    // nullopt when there is none, with no album or on failure.
    virtual std::optional<qint32> nextSequence(qint32 k) = 0;
    // Selects the play-order list entry whose item data is n. Selecting runs
    // the list's choice handler like a click would.
    virtual void selectSequenceEntry(qint32 n) = 0;

    // The Stop/StopTime profile value (default "5").
    virtual QString stopTime() = 0;
    // Whether the player window is still visible (screen-saver preview check).
    virtual bool windowVisible() = 0;
    // Gives the player window the focus.
    virtual void focusWindow() = 0;
    // The screen saver's end test.
    virtual void tryEndScreenSaver() = 0;
    // Stops the music timer and the sound (part of an exit request).
    virtual void stopMusic() = 0;
    // The orderly end after the loop: release the album, unload the windows,
    // delete the temporary files.
    virtual void shutdown() = 0;
};

} // namespace picbook::player
