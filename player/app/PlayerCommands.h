#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <functional>
#include <optional>

namespace picbook::player {

class Player;

// How a toggle button of the tool bar looks for a switch state.
struct PLAYER_EXPORT ToggleLook {
    bool pressed = false;
    QString tooltip;
};

// The tooltip and pressed state of the toggle button `key` ("autoplay",
// "music", "stretch", "effect") for the switch state `on`; nullopt for other keys.
[[nodiscard]] PLAYER_EXPORT std::optional<ToggleLook> toggleLook(const QString &key, bool on);

// The tool bar command a key press stands for outside the screen-saver modes:
// Esc "exit", Left/Page Up "back", Right/Page Down "forward", Home
// "firstpicture", End "lastpicture", Space "autoplay"; "" for other keys.
// key is a Qt::Key value.
[[nodiscard]] PLAYER_EXPORT QString commandForKey(int key);

// The commands of the player window's tool bar, by button key, without any
// widget: the window forwards clicks and keys here and then refreshes the
// toggle buttons. User-interface thread only.
class PLAYER_EXPORT PlayerCommands {
public:
    explicit PlayerCommands(Player &player) : m_player(player) {}

    // Runs the command of button `key`; an unknown key shows "error".
    void run(const QString &key);

    // Shows the parameter dialog (a later addition); set by the program.
    std::function<void()> onParameter;

private:
    void openAlbum();
    void help();

    Player &m_player;
};

} // namespace picbook::player
