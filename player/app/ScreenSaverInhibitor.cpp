#include "ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>

namespace picbook::player {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// A desktop that does not answer must not hold up the show.
constexpr int kCallTimeoutMs = 2000;

// Without a session bus address Qt's D-Bus library could try to start a bus
// of its own; a player has no business doing that.
bool sessionBusConfigured() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool serviceAvailable() {
    if (!sessionBusConfigured())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kService);
    return registered.isValid() && registered.value();
}

} // namespace

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    release();
}

bool ScreenSaverInhibitor::inhibit(const QString &reason) {
    if (m_cookie)
        return true;
    if (!serviceAvailable())
        return false;
    QDBusInterface screenSaver(kService, kPath, kService, QDBusConnection::sessionBus());
    screenSaver.setTimeout(kCallTimeoutMs);
    const QDBusReply<quint32> cookie =
        screenSaver.call(QStringLiteral("Inhibit"), QStringLiteral("showcaster"), reason);
    if (!cookie.isValid())
        return false;
    m_cookie = cookie.value();
    return true;
}

void ScreenSaverInhibitor::release() {
    if (!m_cookie)
        return;
    const quint32 cookie = *m_cookie;
    m_cookie.reset();
    if (!sessionBusConfigured() || !QDBusConnection::sessionBus().isConnected())
        return;
    QDBusInterface screenSaver(kService, kPath, kService, QDBusConnection::sessionBus());
    screenSaver.setTimeout(kCallTimeoutMs);
    // Waited for, so the call leaves before the program does.
    screenSaver.call(QStringLiteral("UnInhibit"), cookie);
}

} // namespace picbook::player
