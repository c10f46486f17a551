#pragma once

#include <player/app/player_export.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>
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
    // Shows the toggle buttons pressed or raised, leaving their tooltips.
    virtual void refreshPressed() = 0;
    // Shows the splash window without waiting; it closes itself.
    virtual void showSplash() = 0;
    // Hides and closes the windows at the end of the show.
    virtual void unloadWindows() = 0;

    // --- Screen saver ---
    // Hides or shows the mouse pointer over the player window.
    virtual void setPointerHidden(bool hidden) = 0;
    // Makes the window topmost (screen-saver modes).
    virtual void setTopmost(bool topmost) = 0;
    // Draw into the foreign X window `window` (a host's or a preview's)
    // instead of full screen: the next showWindow() puts the player window
    // inside it at (0, 0), sized to it and following its size; when the
    // window goes away, onHostWindowGone runs and nothing is drawn any more.
    virtual void setHostWindow(quint64 window) = 0;
    // The size of a foreign X window; nullopt when it does not exist.
    [[nodiscard]] virtual std::optional<QSize> foreignWindowSize(quint64 window) const = 0;
    // A picture of the whole desktop as it is now; black when none can be had.
    [[nodiscard]] virtual QImage captureDesktop() = 0;

    // --- Dialogs ---
    // The effect parameter dialog: modal (and without the screen-saver box
    // when hideScreenSaverBox) returns when it closes; otherwise it is shown
    // without waiting.
    virtual void showParameterDialog(bool modal, bool hideScreenSaverBox) = 0;
    // The album chooser over the player window, modal; it opens the chosen
    // album itself. False when the user chose Exit.
    virtual bool showChooser() = 0;
};

} // namespace picbook::player
