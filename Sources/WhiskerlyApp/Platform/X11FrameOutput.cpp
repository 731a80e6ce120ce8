/*
 * Opens a separate X connection when the factory runs, which is on the player's thread, and
 * returns a function that draws through it. The connection lives as long as some copy of that
 * function.
 */
#include "Platform/X11FrameOutput.h"

#include "Platform/X11OverlayWindowing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace whiskerly {

ThreadFramePlayer::OutputFactory x11FrameOutput(QByteArray display) {
    return [display]() -> ThreadFramePlayer::Output {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
        if (!connection || xcb_connection_has_error(connection)) {
            if (connection) xcb_disconnect(connection);
            // The player treats an empty output as a refusal and does not call the factory again.
            return {};
        }
        struct Own {
            xcb_connection_t* connection;
            std::unique_ptr<X11OverlayWindowing> windowing;
            ~Own() {
                // The windowing works on this connection, so it has to go before the disconnect.
                windowing.reset();
                xcb_disconnect(connection);
            }
        };
        // std::function must be copyable, hence shared ownership.
        std::shared_ptr<Own> own(new Own{connection, std::make_unique<X11OverlayWindowing>(connection, screen)});
        return [own](WId window, const QImage& pixels, const QRect& area, QPoint at) {
            // Nothing here reads events; errors (a window gone before the stop) would pile up.
            while (xcb_generic_event_t* event = xcb_poll_for_queued_event(own->connection)) free(event);
            return !xcb_connection_has_error(own->connection) && own->windowing->presentPixels(window, pixels, area, at);
        };
    };
}

}  // namespace whiskerly
