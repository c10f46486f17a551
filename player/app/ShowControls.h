#pragma once

#include <player/app/player_export.h>

namespace picbook::player {

// The switches of the player window that the slideshow engine reads: set by
// the tool bar and the keyboard, read afresh by the engine after every pause.
struct PLAYER_EXPORT ShowControls {
    // Advance by itself after the pause; false is the manual mode.
    bool isAutoPlay = true;
    // Photos fill the whole slide, enlarged if needed.
    bool bolStretch = false;
    // Transitions on.
    bool bolEffect = true;
    // Background music on.
    bool isMusicOpen = true;
    // A navigation command was given; cleared by the engine.
    bool dirHand = false;
    // A navigation command came during a transition: the transition ends at
    // its next step with the whole new slide. Cleared by the engine.
    bool cutTransition = false;
};

} // namespace picbook::player
