/*
 * Builds one client message by hand and sends it to the root window over Qt's own X connection.
 * Looking up the atom waits for the server; the message itself is sent without waiting for an
 * answer.
 */
#include "Platform/WindowActivation.h"

#include "Platform/X11Support.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstring>

namespace whiskerly {

bool WindowActivation::request(QWidget* window) {
    // Checked before winId(), which would otherwise create a native window as a side effect.
    if (!window || !window->windowHandle()) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return false;
    static constexpr char name[] = "_NET_ACTIVE_WINDOW";
    X11Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!atom) return false;
    const auto target = xcb_window_t(window->winId());
    // The root of the window's screen: the first root holds it on a single-screen server.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (screens.rem == 0) return false;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = atom->atom;
    message.data.data32[0] = 2;  // source: a pager, which the user drives
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE;
    // Window managers select for these two masks on the root, which is how the message reaches
    // them rather than the target window.
    xcb_send_event(c, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // True means the request was sent; the window manager may still ignore it.
    return true;
}

}  // namespace whiskerly
