#pragma once

#include <QRegion>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>

namespace whiskerly {

// Frees an xcb reply when it goes out of scope.
template <typename Reply>
struct X11ReplyFree {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, X11ReplyFree<Reply>>;

// The server's XFixes major version, 0 without the extension. Asking is also the handshake
// XFixes requires of a client before its other requests.
inline uint32_t x11XFixesVersion(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!fixes || !fixes->present) return 0;
    X11Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    return version ? version->major_version : 0;
}

// The reply to request `sequence` if it is in, without waiting for it: none while it is still
// out; once in, the reply, or null when the request failed or the connection broke.
template <typename Reply>
std::optional<X11Reply<Reply>> x11ReplyIfIn(xcb_connection_t* connection, unsigned int sequence) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection, sequence, &reply, &error)) return std::nullopt;
    std::free(error);
    return X11Reply<Reply>(static_cast<Reply*>(reply));
}

// A region as the rectangles the X requests take.
inline std::vector<xcb_rectangle_t> x11Rectangles(const QRegion& region) {
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(size_t(region.rectCount()));
    for (const QRect& rect : region)
        rectangles.push_back({int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height())});
    return rectangles;
}

}  // namespace whiskerly
