/*
 * Counts key presses, button presses and pointer motion from XInput 2 raw events, and reports left
 * clicks that land outside the program's own windows. start() opens one connection for each job:
 * counts() drains the first on demand, while a socket notifier on the second leads to
 * readClicks(). stop() closes both but keeps the totals, so the counts carry on after another
 * start().
 */
#include "Platform/X11InputActivity.h"

#include "Platform/Log.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace whiskerly {

namespace {

// Either sign is enough. An X server may answer in such a session too, but it does not see input
// meant for Wayland windows.
bool inputActivityIsWaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool inputActivityTopLevelAt(QPoint point) { return QGuiApplication::topLevelAt(point) != nullptr; }

}  // namespace

// An empty function is replaced by Qt's own lookup, so isOwnWindowAt_ can be called without a
// check. No connection is opened before start().
X11InputActivity::X11InputActivity(QByteArray displayName, std::function<bool(QPoint)> isOwnWindowAt,
                                   QObject* parent)
    : InputActivity(parent),
      displayName_(std::move(displayName)),
      isOwnWindowAt_(isOwnWindowAt ? std::move(isOwnWindowAt) : inputActivityTopLevelAt) {}

X11InputActivity::~X11InputActivity() { stop(); }

// Returns a connection the caller must close, or null. The root and opcode are written only after
// the server has passed the extension, version and screen checks.
xcb_connection_t* X11InputActivity::openSelecting(quint32 mask, unsigned int* root, quint8* opcode) {
    const QByteArray display = displayName_.isEmpty() ? qgetenv("DISPLAY") : displayName_;
    if (display.isEmpty()) return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screenNumber);
    const auto fail = [connection] {
        xcb_disconnect(connection);
        return nullptr;
    };
    // xcb_connect() returns an object even when it fails, and that object has to be released as
    // well, so this path also goes through fail().
    if (xcb_connection_has_error(connection)) return fail();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present) return fail();
    // Asking for 2.2 gets raw events during other clients' grabs where the server can.
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    // Only the major version is tested, so a server that answers 2.0 is accepted.
    const bool xi2 = version && version->major_version >= 2;
    std::free(version);
    if (!xi2) return fail();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A display named ":0.1" gives screen number 1, so this steps once, to the second screen.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return fail();
    *root = screens.data->root;
    *opcode = extension->major_opcode;
    // The request expects the mask words directly after the header, which this layout provides.
    // The 1 is the number of 32-bit mask words.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    // The checked form waits for the server, so a refused selection shows here and not as a later
    // error event.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, *root, 1, &selection.head));
    if (error) {
        std::free(error);
        return fail();
    }
    return connection;
}

void X11InputActivity::start() {
    if (started_) return;
    // Set before anything can fail, so repeated calls do not try again until stop() has been
    // called.
    started_ = true;
    if (inputActivityIsWaylandSession()) {
        if (!unavailableLogged_) qCInfo(Log::outOfTheWay) << "Input activity: unavailable in a Wayland session";
        unavailableLogged_ = true;
        return;
    }
    unsigned int root = 0;
    counter_ = openSelecting(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                                 XCB_INPUT_XI_EVENT_MASK_RAW_MOTION,
                             &root, &counterOpcode_);
    if (!counter_) {
        if (!unavailableLogged_) qCInfo(Log::outOfTheWay) << "Input activity: unavailable (no XInput 2)";
        unavailableLogged_ = true;
        return;
    }
    // If only this connection fails, counting goes on and isAvailable() stays true, but
    // clickedElsewhere() is not emitted.
    clicker_ = openSelecting(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS, &clickRoot_, &clickerOpcode_);
    if (clicker_) {
        clickNotifier_ = new QSocketNotifier(xcb_get_file_descriptor(clicker_), QSocketNotifier::Read, this);
        connect(clickNotifier_, &QSocketNotifier::activated, this, &X11InputActivity::readClicks);
    }
}

void X11InputActivity::stop() {
    if (!started_) return;
    started_ = false;
    // The notifier goes first, because disconnecting closes the descriptor it watches.
    delete clickNotifier_;
    clickNotifier_ = nullptr;
    if (clicker_) xcb_disconnect(clicker_);
    if (counter_) xcb_disconnect(counter_);
    clicker_ = nullptr;
    counter_ = nullptr;
}

InputCounts X11InputActivity::counts() {
    // Before a start and after the display closed, the last totals are returned.
    if (!counter_) return counts_;
    while (xcb_generic_event_t* event = xcb_poll_for_event(counter_)) {
        countEvent(event);
        std::free(event);
    }
    if (xcb_connection_has_error(counter_)) {
        // The display went away; the counts stay where they were.
        qCInfo(Log::outOfTheWay) << "Input activity: the X display closed";
        stop();
        // stop() cleared the flag; setting it again keeps a later start() from reconnecting until
        // someone calls stop().
        started_ = true;
    }
    return counts_;
}

void X11InputActivity::countEvent(const void* raw) {
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    // Generic events of all extensions share one response type; the major opcode tells XInput's
    // from the others.
    if (generic->extension != counterOpcode_) return;
    // Only the kind of event is looked at; a key's code is never read.
    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS: ++counts_.keyPresses; break;
    case XCB_INPUT_RAW_BUTTON_PRESS: ++counts_.pointerEvents; break;
    case XCB_INPUT_RAW_MOTION: {
        const quint32 time = reinterpret_cast<const xcb_input_raw_motion_event_t*>(event)->time;
        // Motion at 100, 108 and 116 ms counts twice: 108 is only 8 ms after the last counted one,
        // 116 is 16 ms after it. The unsigned difference stays right when the server's 32-bit
        // clock wraps, and motionSeen_ lets the first motion count whatever its time.
        if (!motionSeen_ || quint32(time - lastMotionTime_) >= motionSpacingMs) {
            ++counts_.pointerEvents;
            lastMotionTime_ = time;
            motionSeen_ = true;
        }
        break;
    }
    default: break;
    }
}

// Empties the queue before acting, so several left presses read in one go give at most one signal.
void X11InputActivity::readClicks() {
    if (!clicker_) return;
    bool leftPressed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(clicker_)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension == clickerOpcode_ && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS &&
                reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event)->detail == 1)
                leftPressed = true;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(clicker_)) {
        delete clickNotifier_;
        clickNotifier_ = nullptr;
        xcb_disconnect(clicker_);
        clicker_ = nullptr;
        return;
    }
    if (!leftPressed) return;
    // The pointer is asked for its position after the press was read, so the point is where it is
    // now, which can differ slightly from where the button went down.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(clicker_, xcb_query_pointer(clicker_, clickRoot_), nullptr);
    if (!pointer) return;
    // The root window's pixels; Qt's global coordinates divide them by the device pixel ratio.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QPoint position(qRound(pointer->root_x / ratio), qRound(pointer->root_y / ratio));
    std::free(pointer);
    if (isOwnWindowAt_(position)) return;
    Q_EMIT clickedElsewhere(position);
}

}  // namespace whiskerly
