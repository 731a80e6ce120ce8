/*
 * Limits where a window takes clicks by giving it an input shape on the X server, over a
 * connection it borrows. Support is checked on first use and remembered; without it windows are
 * left as they are, and setInputRegion() returns false.
 */
#include "Platform/X11InputRegion.h"

#include "Platform/Log.h"
#include "Platform/X11Support.h"

#include <QGuiApplication>
#include <xcb/shape.h>
#include <xcb/xfixes.h>

namespace whiskerly {

std::unique_ptr<X11InputRegion> X11InputRegion::fromQt() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCWarning(Log::display) << "not running on X11 (platform" << QGuiApplication::platformName()
                                << "); bubbles take clicks over their whole window";
        return nullptr;
    }
    return std::make_unique<X11InputRegion>(x11->connection());
}

X11InputRegion::X11InputRegion(xcb_connection_t* connection) : connection_(connection) {}

bool X11InputRegion::isAvailable() {
    if (available_) return *available_;
    available_ = false;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    // XFixes is asked only if X Shape is present. Version 2 is the first with region objects.
    available_ = shape && shape->present && x11XFixesVersion(connection_) >= 2;
    return *available_;
}

bool X11InputRegion::setInputRegion(WId window, const QRegion& region) {
    if (!window) return false;
    if (!isAvailable()) {
        if (!unavailableLogged_)
            qCWarning(Log::display) << "the X server has no XFixes input shapes; bubbles take clicks over their whole window";
        unavailableLogged_ = true;
        return false;
    }
    const std::vector<xcb_rectangle_t> rectangles = x11Rectangles(region);
    // The server copies the region into the window's shape, so it can be destroyed at once. With
    // no rectangles the window takes no clicks at all.
    const xcb_xfixes_region_t shape = xcb_generate_id(connection_);
    xcb_xfixes_create_region(connection_, shape, uint32_t(rectangles.size()), rectangles.data());
    xcb_xfixes_set_window_shape_region(connection_, xcb_window_t(window), XCB_SHAPE_SK_INPUT, 0, 0, shape);
    xcb_xfixes_destroy_region(connection_, shape);
    xcb_flush(connection_);
    // True means that the requests were sent; the server's verdict is not awaited.
    return true;
}

void X11InputRegion::clearInputRegion(WId window) {
    if (!window || !isAvailable()) return;
    // No region: the input shape is the window's own again.
    xcb_xfixes_set_window_shape_region(connection_, xcb_window_t(window), XCB_SHAPE_SK_INPUT, 0, 0, XCB_NONE);
    xcb_flush(connection_);
}

}  // namespace whiskerly
