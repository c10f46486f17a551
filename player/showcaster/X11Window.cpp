/*
 * Asks the X server for a window's geometry through Qt's X11 native interface and returns its
 * width and height, or nullopt when Qt is not on X11, the id is zero or the request fails.
 */
#include "X11Window.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace picbook::player {

std::optional<QSize> x11WindowSize(quint64 window) {
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || window == 0)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_drawable_t(window)), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    // The size is copied out before the reply is freed.
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

} // namespace picbook::player
