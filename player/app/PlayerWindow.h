#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <optional>

namespace picbook::player {

// What the player's logic asks of its windows (frmShowcaster and the splash).
// The program implements it with widgets; without a window nothing happens.
class PLAYER_EXPORT PlayerWindow {
public:
    virtual ~PlayerWindow() = default;
    // Shows the player window full screen (its load handler runs first).
    virtual void showWindow() = 0;
    [[nodiscard]] virtual bool isWindowVisible() const = 0;
    virtual void giveFocus() = 0;
    // Enables or disables Toolbar1; a disabled tool bar runs no command.
    virtual void setToolbarEnabled(bool enabled) = 0;
    // Shows or hides the tool bar container clbTool.
    virtual void setToolbarContainerVisible(bool visible) = 0;
    // Brings the toggle buttons (pressed state and tooltips) up to date.
    virtual void refreshToggles() = 0;
    // Shows the splash window without waiting; it closes itself.
    virtual void showSplash() = 0;
    // Hides and closes the windows at the end of the show.
    virtual void unloadWindows() = 0;
};

} // namespace picbook::player
