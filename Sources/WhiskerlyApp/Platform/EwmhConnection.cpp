/*
 * Opens an X11 connection of its own, finds the root window and the EWMH atoms, and reads window
 * properties as lists of 32-bit values. The constructor may stop at any step, so isOpen() must be
 * true before properties are requested. Reading takes two steps: requestProperty() sends the
 * question and values() waits for its reply, which lets a caller send several requests before
 * waiting.
 */
#include "Platform/EwmhConnection.h"

#include "Platform/Log.h"

#include <QtGlobal>
#include <cstdlib>
#include <cstring>

namespace whiskerly {

EwmhConnection::EwmhConnection(const QByteArray& displayName) {
    const QByteArray display = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    if (display.isEmpty()) return;
    int screenNumber = 0;
    connection_ = xcb_connect(display.constData(), &screenNumber);
    // xcb_connect returns an object even on failure, so it is kept for the destructor to release.
    if (xcb_connection_has_error(connection_)) {
        qCInfo(Log::display) << "no X11 display for the desktop watchers";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // A display of ":0.1" gives screen number 1, so the iterator moves one step on.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return;
    root_ = screens.data->root;
    rootSize_ = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
    atomsReady_ = cookies && xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr);
}

EwmhConnection::~EwmhConnection() {
    if (atomsReady_) xcb_ewmh_connection_wipe(&ewmh_);
    if (connection_) xcb_disconnect(connection_);
}

bool EwmhConnection::isOpen() const {
    return connection_ && !xcb_connection_has_error(connection_) && atomsReady_ && root_ != XCB_WINDOW_NONE;
}

// The length counts 32-bit units, so maxValues of 12 asks for up to 48 bytes.
xcb_get_property_cookie_t EwmhConnection::requestProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                          std::uint32_t maxValues) const {
    return xcb_get_property(connection_, 0, window, property, type, 0, maxValues);
}

// Consumes the cookie, so call it once for each request. An exactCount of 0 accepts any length,
// even an empty list.
std::expected<std::vector<std::uint32_t>, PropertyError> EwmhConnection::values(xcb_get_property_cookie_t cookie,
                                                                                xcb_atom_t type,
                                                                                std::size_t exactCount) const {
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, &error);
    if (error) {
        qCDebug(Log::display) << "X query failed:" << int(error->error_code);
        std::free(error);
    }
    if (!reply) return std::unexpected(PropertyError::failed);
    std::expected<std::vector<std::uint32_t>, PropertyError> result = std::unexpected(PropertyError::malformed);
    if (reply->type == XCB_ATOM_NONE) result = std::unexpected(PropertyError::absent);
    const int bytes = xcb_get_property_value_length(reply);
    // A non-zero bytes_after means the list was cut: 20 values read with a maxValues of 12 leave
    // 32 bytes and count as malformed.
    if (reply->type == type && reply->format == 32 && reply->bytes_after == 0 && bytes >= 0 && bytes % 4 == 0) {
        std::vector<std::uint32_t> v(std::size_t(bytes) / 4);
        if (!v.empty()) std::memcpy(v.data(), xcb_get_property_value(reply), std::size_t(bytes));
        if (exactCount == 0 || v.size() == exactCount) result = std::move(v);
    }
    std::free(reply);
    return result;
}

}  // namespace whiskerly
