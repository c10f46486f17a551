#pragma once

#include <QSize>
#include <QtGlobal>
#include <optional>

namespace picbook::player {

// The size of an X window of another program (a screen-saver host's window
// or preview), asked of the X server: Qt's foreign windows report none.
// nullopt when the window does not exist or the program does not run on X11.
[[nodiscard]] std::optional<QSize> x11WindowSize(quint64 window);

} // namespace picbook::player
