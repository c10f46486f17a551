#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <QtGlobal>
#include <optional>

namespace picbook::player {

// Keeps the desktop from blanking while a show plays: the freedesktop
// org.freedesktop.ScreenSaver Inhibit call on the session bus, undone by
// release() (and at destruction). Without a session bus, or without a
// screen-saver service on it, nothing happens. User-interface thread only.
class PLAYER_EXPORT ScreenSaverInhibitor {
public:
    ScreenSaverInhibitor() = default;
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor &) = delete;
    ScreenSaverInhibitor &operator=(const ScreenSaverInhibitor &) = delete;

    // Asks once; later calls while inhibited do nothing. True when inhibited.
    bool inhibit(const QString &reason = QStringLiteral("Playing a Picbook slideshow"));
    void release();
    [[nodiscard]] bool isInhibited() const { return m_cookie.has_value(); }

private:
    std::optional<quint32> m_cookie;
};

} // namespace picbook::player
