#include "Platform/X11InputIdleTime.h"

#include "Platform/Log.h"
#include "Platform/X11Support.h"

#include <QAbstractEventDispatcher>
#include <cstdlib>
#include <utility>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace whiskerly {

X11InputIdleTime::X11InputIdleTime(QByteArray displayName, QObject* parent, int aheadKeptFor)
    : InputIdleTime(parent), displayName_(std::move(displayName)), aheadKeptFor_(aheadKeptFor) {
    deliver_.setSingleShot(true);
    connect(&deliver_, &QTimer::timeout, this, &X11InputIdleTime::answer);
}

X11InputIdleTime::~X11InputIdleTime() {
    QObject::disconnect(riding_);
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
    waiting_.push_back(std::move(done));
    if (asked_) return;
    const bool quiet = !ridesWakeUps_ && ++waitedSinceRide_ % rideRetryEvery != 0;
    if (quiet && answerAhead()) return;
    dropAhead();
    asked_ = ask();
    answered_ = false;
    if (quiet) {
        // No answer asked ahead: the short wait for one costs less than a wake-up of its own.
        answer();
        return;
    }
    if (!riding_)
        if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
            riding_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { takeAnswerIfIn(); });
    deliver_.start(answerWithin);
}

unsigned int X11InputIdleTime::ask() {
    const unsigned int sequence = xcb_screensaver_query_info(connection_, root_).sequence;
    xcb_flush(connection_);
    return sequence;
}

void X11InputIdleTime::takeAnswerIfIn() {
    if (!asked_ || answered_) return;
    auto in = x11ReplyIfIn<xcb_screensaver_query_info_reply_t>(connection_, *asked_);
    if (!in) return;
    answer_ = std::move(*in);
    answered_ = true;
    // Answered from the loop's own timer pass, which now runs without waiting: the callers are
    // then free to start nested loops or drop this source.
    deliver_.start(0);
}

void X11InputIdleTime::answer() {
    if (!asked_) return;
    // Riding pays only while something else wakes the program within the answer's time.
    if (riding_) ridesWakeUps_ = answered_;
    if (answered_) waitedSinceRide_ = 0;
    if (!answered_) {
        // Nothing woke the program since, or it does not wait: the answer is most likely in.
        xcb_generic_error_t* error = nullptr;
        answer_.reset(xcb_screensaver_query_info_reply(connection_, xcb_screensaver_query_info_cookie_t{*asked_}, &error));
        std::free(error);
    }
    deliver();
}

void X11InputIdleTime::deliver() {
    std::optional<double> seconds;
    if (answer_) {
        seconds = double(answer_->ms_since_user_input) / 1000.0;
    } else {
        // The display went away; it is not retried.
        usable_ = false;
    }
    answer_.reset();
    asked_.reset();
    answered_ = false;
    QObject::disconnect(riding_);
    riding_ = {};
    if (usable_ && !ridesWakeUps_) {
        // Nothing would wake a quiet loop to read an answer later: the next sample's is asked
        // for now and left waiting in the connection.
        ahead_ = ask();
        aheadAsked_.start();
    }
    auto waiting = std::exchange(waiting_, {});
    for (auto& done : waiting) done(seconds);
}

bool X11InputIdleTime::answerAhead() {
    if (!ahead_ || aheadAsked_.elapsed() > aheadKeptFor_) return false;
    auto in = x11ReplyIfIn<xcb_screensaver_query_info_reply_t>(connection_, *ahead_);
    if (!in) return false;
    asked_ = *ahead_;
    ahead_.reset();
    answer_ = std::move(*in);
    deliver();
    return true;
}

void X11InputIdleTime::dropAhead() {
    if (!ahead_) return;
    // An answer left unread would stay queued in the connection for ever.
    xcb_discard_reply(connection_, *ahead_);
    ahead_.reset();
}

}  // namespace whiskerly
