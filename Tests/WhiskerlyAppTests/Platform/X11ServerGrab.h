#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>
#include <xcb/xcb.h>

namespace whiskerly::testing {

// Another client that grabs the X server, so that no one else's request is answered until it
// lets go, after `hold` on a thread of its own. Destroying it waits for the release.
class X11ServerGrab {
public:
    X11ServerGrab(const char* display, std::chrono::milliseconds hold) : connection_(xcb_connect(display, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        xcb_grab_server(connection_);
        // A round trip: the grab holds once it returns.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        grabbed_ = true;
        release_ = std::thread([this, hold] {
            std::this_thread::sleep_for(hold);
            xcb_ungrab_server(connection_);
            xcb_flush(connection_);
        });
    }
    ~X11ServerGrab() {
        if (release_.joinable()) release_.join();
        xcb_disconnect(connection_);
    }
    X11ServerGrab(const X11ServerGrab&) = delete;
    X11ServerGrab& operator=(const X11ServerGrab&) = delete;

    bool grabbed() const { return grabbed_; }

private:
    xcb_connection_t* connection_;
    bool grabbed_ = false;
    std::thread release_;
};

}  // namespace whiskerly::testing
