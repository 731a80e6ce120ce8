#pragma once

#include <QByteArray>
#include <QSize>
#include <cstdint>
#include <expected>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace whiskerly {

enum class PropertyError {
    absent,     // the window has no such property
    malformed,  // another type, format or length than asked for
    failed,     // an X error: the window is gone, or the connection broke
};

// A connection of our own to an X display with the EWMH atoms interned, and the strict reading
// of 32-bit window properties that the desktop watchers share. Not copyable; main thread only.
class EwmhConnection {
public:
    // Opens the display ($DISPLAY unless named); `isOpen()` tells whether that worked.
    explicit EwmhConnection(const QByteArray& displayName = {});
    ~EwmhConnection();
    EwmhConnection(const EwmhConnection&) = delete;
    EwmhConnection& operator=(const EwmhConnection&) = delete;

    // False without a display, when the connection broke, or when the atoms could not be interned.
    bool isOpen() const;
    xcb_connection_t* connection() const { return connection_; }
    const xcb_ewmh_connection_t& atoms() const { return ewmh_; }
    xcb_window_t root() const { return root_; }
    // The root window's size in pixels: struts are measured from its edges.
    QSize rootSize() const { return rootSize_; }

    // Asks for up to `maxValues` 32-bit values of a property; the answer comes with `values()`.
    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                              std::uint32_t maxValues) const;
    // The values of a property of the given type in format 32. `exactCount` (when not 0) is the
    // only count accepted; a property longer than was asked for is malformed too. X errors are
    // logged at debug level.
    [[nodiscard]] std::expected<std::vector<std::uint32_t>, PropertyError> values(xcb_get_property_cookie_t cookie,
                                                                                  xcb_atom_t type,
                                                                                  std::size_t exactCount = 0) const;

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    bool atomsReady_ = false;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    QSize rootSize_;
};

}  // namespace whiskerly
