#pragma once

#include <QRegion>
#include <cstdlib>
#include <xcb/shape.h>

namespace whiskerly::testing {

// The rectangles of a window's shape of the given kind as the X server holds them; empty when
// the server gives no answer.
inline QRegion windowShape(xcb_connection_t* connection, xcb_window_t window, xcb_shape_sk_t kind) {
    auto* reply =
        xcb_shape_get_rectangles_reply(connection, xcb_shape_get_rectangles(connection, window, kind), nullptr);
    QRegion region;
    if (!reply) return region;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    free(reply);
    return region;
}

// Whether the window's drawing is cut to a bounding shape at all.
inline bool isBoundingShaped(xcb_connection_t* connection, xcb_window_t window) {
    auto* extents = xcb_shape_query_extents_reply(connection, xcb_shape_query_extents(connection, window), nullptr);
    const bool shaped = extents && extents->bounding_shaped;
    free(extents);
    return shaped;
}

}  // namespace whiskerly::testing
