#include "Platform/X11InputIdleTime.h"

#include "Platform/Log.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace whiskerly {

X11InputIdleTime::X11InputIdleTime(QByteArray displayName, QObject* parent)
    : InputIdleTime(parent), displayName_(std::move(displayName)) {}

X11InputIdleTime::~X11InputIdleTime() {
    if (connection_) xcb_disconnect(connection_);
}

bool X11InputIdleTime::connectOnce() {
    if (tried_) return usable_;
    tried_ = true;
    const QByteArray display = displayName_.isEmpty() ? qgetenv("DISPLAY") : displayName_;
    if (display.isEmpty()) return false;
    int screenNumber = 0;
    connection_ = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        qCInfo(Log::reminders) << "no X11 display for idle time";
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        qCInfo(Log::reminders) << "the X11 display has no screen-saver extension";
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return false;
    root_ = screens.data->root;
    usable_ = true;
    return true;
}

void X11InputIdleTime::sample(std::function<void(std::optional<double>)> done) {
    if (!connectOnce()) {
        done(std::nullopt);
        return;
    }
    xcb_generic_error_t* error = nullptr;
    xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
        connection_, xcb_screensaver_query_info(connection_, root_), &error);
    free(error);
    if (!info) {
        // The display went away; it is not retried.
        usable_ = false;
        done(std::nullopt);
        return;
    }
    const double seconds = double(info->ms_since_user_input) / 1000.0;
    free(info);
    done(seconds);
}

}  // namespace whiskerly
