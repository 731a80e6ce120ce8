#pragma once

#include <QRegion>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace whiskerly {

// Frees an xcb reply when it goes out of scope.
template <typename Reply>
struct X11ReplyFree {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, X11ReplyFree<Reply>>;

// A region as the rectangles the X requests take.
inline std::vector<xcb_rectangle_t> x11Rectangles(const QRegion& region) {
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(size_t(region.rectCount()));
    for (const QRect& rect : region)
        rectangles.push_back({int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height())});
    return rectangles;
}

}  // namespace whiskerly
