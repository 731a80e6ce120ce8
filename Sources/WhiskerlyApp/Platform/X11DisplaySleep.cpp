/*
 * Turns DPMS and screen saver answers into one asleep flag and signals when it flips. Requests and
 * answers are split: ask() sends and stores the sequence numbers, collect() redeems them, and
 * pending_ says whether a pair is outstanding. The timer goes through this without blocking, while
 * construction and the end of standing by use the blocking poll() to start from a fresh state.
 * Each outstanding request must be either collected or discarded before the next ask(), since the
 * cookies are overwritten.
 */
#include "Platform/X11DisplaySleep.h"

#include "Platform/Log.h"

#include <QGuiApplication>
#include <xcb/dpms.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

namespace whiskerly {

X11DisplaySleep* X11DisplaySleep::fromQt(QObject* parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    // A null name means $DISPLAY; when it cannot be parsed, the first screen is used.
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0) screenNumber = 0;
    std::free(host);
    return new X11DisplaySleep(x11 ? x11->connection() : nullptr, screenNumber, parent);
}

X11DisplaySleep::X11DisplaySleep(xcb_connection_t* connection, int screenNumber, QObject* parent)
    : DisplaySleep(parent), connection_(connection) {
    if (!connection_ || xcb_connection_has_error(connection_)) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Running past the last screen leaves rem at 0, so a screen number that is too high makes the
    // source unavailable.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return;
    root_ = screens.data->root;

    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(connection_, &xcb_dpms_id);
    if (dpms && dpms->present) {
        xcb_dpms_capable_reply_t* capable =
            xcb_dpms_capable_reply(connection_, xcb_dpms_capable(connection_), nullptr);
        hasDpms_ = capable && capable->capable;
        std::free(capable);
    }
    const xcb_query_extension_reply_t* saver = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    hasScreenSaver_ = saver && saver->present;
    if (!isAvailable()) qCInfo(Log::display) << "the X server has neither DPMS nor a screen saver: display sleep unknown";
    // Waits for the server, so isAsleep() is right as soon as the object exists; a change
    // signalled here comes before anyone can connect to it.
    poll();
    syncTimer();
}

void X11DisplaySleep::setStandingBy(bool standingBy) {
    if (standingBy_ == standingBy) return;
    standingBy_ = standingBy;
    if (standingBy_) {
        // The last known state stays in asleep_ and no signal is sent; it is compared with a fresh
        // answer when standing by ends.
        dropPending();
    } else {
        poll();
    }
    syncTimer();
}

void X11DisplaySleep::syncTimer() {
    if (isAvailable() && !standingBy_) {
        if (!timer_.isActive()) timer_.start(pollInterval, pollTolerance, true, [this] { pollWithoutWaiting(); });
    } else {
        timer_.stop();
    }
}

void X11DisplaySleep::poll() {
    if (!isAvailable()) return;
    dropPending();
    ask();
    collect(true);
}

void X11DisplaySleep::pollWithoutWaiting() {
    if (!isAvailable()) return;
    // A server slower than the timer keeps its requests; they are read on a later tick.
    if (pending_ && !collect(false)) return;
    ask();
}

void X11DisplaySleep::ask() {
    pending_ = true;
    // The order matters to collect(): DPMS is asked first and the screen saver last.
    if (hasDpms_) dpmsCookie_ = xcb_dpms_info(connection_).sequence;
    if (hasScreenSaver_) saverCookie_ = xcb_screensaver_query_info(connection_, root_).sequence;
    xcb_flush(connection_);
}

bool X11DisplaySleep::collect(bool wait) {
    // One answer; false when not waiting and it has not come yet.
    const auto take = [this](unsigned int cookie, void** reply, bool waitForIt) {
        xcb_generic_error_t* error = nullptr;
        bool came = true;
        if (waitForIt)
            *reply = xcb_wait_for_reply(connection_, cookie, &error);
        else
            came = xcb_poll_for_reply(connection_, cookie, reply, &error) != 0;
        std::free(error);
        return came;
    };
    void* dpms = nullptr;
    void* saver = nullptr;
    // The later request is tested first, so a false return here has taken neither answer and both
    // cookies stay valid for the next tick. Testing DPMS first could consume its answer and then
    // lose it.
    if (hasScreenSaver_ && !take(saverCookie_, &saver, wait)) return false;
    // The answers come in the order asked: once the later one is in, so is the first, and
    // waiting for it costs nothing.
    if (hasDpms_ && !take(dpmsCookie_, &dpms, wait || hasScreenSaver_)) return false;
    pending_ = false;
    const auto* dpmsInfo = static_cast<xcb_dpms_info_reply_t*>(dpms);
    const auto* saverInfo = static_cast<xcb_screensaver_query_info_reply_t*>(saver);
    // Either source is enough for asleep. A failed request leaves its pointer null and counts as
    // awake, as does DPMS that is disabled, whatever its power level.
    const bool asleep = (dpmsInfo && dpmsInfo->state && dpmsInfo->power_level != XCB_DPMS_DPMS_MODE_ON) ||
                        (saverInfo && saverInfo->state == XCB_SCREENSAVER_STATE_ON);
    std::free(dpms);
    std::free(saver);
    apply(asleep);
    return true;
}

void X11DisplaySleep::dropPending() {
    if (!pending_) return;
    pending_ = false;
    // Unread answers would stay queued in the connection for ever.
    if (hasDpms_) xcb_discard_reply(connection_, dpmsCookie_);
    if (hasScreenSaver_) xcb_discard_reply(connection_, saverCookie_);
}

void X11DisplaySleep::apply(bool asleep) {
    // Repeated equal answers end here, so asleepChanged is emitted only on a real flip.
    if (asleep == asleep_) return;
    asleep_ = asleep;
    qCInfo(Log::display) << "displays" << (asleep_ ? "asleep" : "awake") << "(X server)";
    Q_EMIT asleepChanged(asleep_);
}

}  // namespace whiskerly
