/*
 * Answers questions about the active window and the stacked windows by reading EWMH properties
 * over a private X connection, and announces when those answers may have changed. A query sends
 * its requests together and then collects the replies. Since reading replies can pull events into
 * xcb's own queue, queries also schedule a drain through the event loop. The socket notifier and
 * that drain both end in readEvents(), which moves the property selection along with the active
 * window and folds bursts of changes into one queued changed().
 */
#include "Platform/X11FullScreenWatch.h"

#include "Platform/EwmhConnection.h"
#include "Platform/Log.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>

namespace whiskerly {

namespace {

// The limit passed for the two lists that can grow long, the supported atoms and the stacked
// windows: 65536 entries.
constexpr std::uint32_t watchMaxValues = 1u << 16;
// What _NET_WM_DESKTOP holds for a window shown on every desktop. It equals no real desktop
// number, so it has to be tested before comparing with the current one.
constexpr std::uint32_t watchAllDesktops = 0xFFFFFFFF;
// Where a window kept above the others stands in the list; any layer but 0 is passed over.
constexpr int watchAboveLayer = 3;

bool watchHasAtom(const std::vector<std::uint32_t>& atoms, xcb_atom_t atom) {
    return std::ranges::find(atoms, atom) != atoms.end();
}

// An event mask belongs to one client, so this replaces only what this connection hears from the
// window. The request is merely buffered; a later flush or a wait for a reply sends it.
void watchSelectProperties(xcb_connection_t* c, xcb_window_t window, bool on) {
    const std::uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

// The five outstanding requests of one window. Keeping them lets windowList() ask about all
// windows before it waits for the first reply: 30 windows cost about one round trip instead of
// 150.
struct WatchWindowRequests {
    xcb_window_t window;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t state;
    xcb_get_property_cookie_t desktop;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
};

// The window's root position and size; none when it is gone.
std::optional<QRect> watchCollectBounds(xcb_connection_t* c, const WatchWindowRequests& r) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, r.geometry, &error);
    // A window closed since the list was read gives no reply but an allocated error, which is ours
    // to free; on success this frees a null pointer.
    std::free(error);
    error = nullptr;
    // Geometry gives x and y relative to the parent, which may be a window manager's frame, so the
    // position comes from translating the window's origin to the root. This reply is collected
    // even if the first failed, so none stays behind.
    xcb_translate_coordinates_reply_t* position = xcb_translate_coordinates_reply(c, r.position, &error);
    std::free(error);
    std::optional<QRect> bounds;
    if (geometry && position && geometry->width > 0 && geometry->height > 0)
        bounds = QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(position);
    return bounds;
}

}  // namespace

X11FullScreenWatch::X11FullScreenWatch(QByteArray displayName, QObject* parent)
    : FullScreenWatch(parent), x_(std::make_unique<EwmhConnection>(displayName)) {
    if (!x_->isOpen()) return;
    // Selected on the root before the active window is first read, so that a switch between the
    // two steps still arrives as an event.
    watchSelectProperties(x_->connection(), x_->root(), true);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_->connection()), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    followActiveWindow();
    // The last request selects events and has no reply to wait for, so without a flush it could
    // stay in the buffer.
    xcb_flush(x_->connection());
}

// Defined here because the header only forward-declares EwmhConnection, and unique_ptr needs the
// complete type to delete it.
X11FullScreenWatch::~X11FullScreenWatch() = default;

bool X11FullScreenWatch::isConnected() const { return x_->isOpen(); }

// Reads the property anew on each call, so a window manager started or replaced later is noticed.
// An unreadable property counts as no support.
bool X11FullScreenWatch::marksFullScreen() {
    if (!x_->isOpen()) return false;
    const auto& a = x_->atoms();
    const auto supported = x_->values(x_->requestProperty(x_->root(), a._NET_SUPPORTED, XCB_ATOM_ATOM, watchMaxValues),
                                      XCB_ATOM_ATOM);
    scheduleQueuedEvents();
    return supported && watchHasAtom(*supported, a._NET_WM_STATE_FULLSCREEN);
}

// Waits for the server's reply, and expects an open connection. It does not schedule a drain
// itself: activeWindow() does so right after, and readEvents() is already draining when it gets
// here.
std::optional<unsigned int> X11FullScreenWatch::readActiveWindowID() {
    const auto& a = x_->atoms();
    const auto active =
        x_->values(x_->requestProperty(x_->root(), a._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 2), XCB_ATOM_WINDOW, 1);
    if (!active || active->front() == XCB_WINDOW_NONE) return std::nullopt;
    return active->front();
}

std::optional<ActiveWindowReading> X11FullScreenWatch::activeWindow() {
    if (!x_->isOpen()) return std::nullopt;
    const auto window = readActiveWindowID();
    // Placed before the early return so that events queued by the first reply are read even when
    // no window is active.
    scheduleQueuedEvents();
    if (!window) return std::nullopt;
    const auto& a = x_->atoms();
    xcb_connection_t* c = x_->connection();
    const auto pidCookie = x_->requestProperty(*window, a._NET_WM_PID, XCB_ATOM_CARDINAL, 2);
    const auto stateCookie = x_->requestProperty(*window, a._NET_WM_STATE, XCB_ATOM_ATOM, 64);
    const auto positionCookie = xcb_translate_coordinates(c, *window, x_->root(), 0, 0);
    // The length counts 4-byte units, so up to 1024 bytes of names are read.
    const auto classCookie = xcb_get_property(c, 0, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    const auto pid = x_->values(pidCookie, XCB_ATOM_CARDINAL, 1);
    const auto state = x_->values(stateCookie, XCB_ATOM_ATOM);
    xcb_generic_error_t* error = nullptr;
    xcb_translate_coordinates_reply_t* position = xcb_translate_coordinates_reply(c, positionCookie, &error);
    std::free(error);
    xcb_generic_error_t* classError = nullptr;
    xcb_get_property_reply_t* windowClass = xcb_get_property_reply(c, classCookie, &classError);
    std::free(classError);

    std::optional<ActiveWindowReading> reading;
    // A property that is absent is an acceptable answer: the window is still reported, with its
    // process ID left at the default. Any other error drops the whole reading.
    const bool pidSound = pid || pid.error() == PropertyError::absent;
    const bool stateSound = state || state.error() == PropertyError::absent;
    // A window that is gone, or says nonsense about itself, is passed over.
    if (position && pidSound && stateSound) {
        reading = ActiveWindowReading{};
        if (pid) reading->processID = std::int64_t(pid->front());
        reading->fullScreen = state && watchHasAtom(*state, a._NET_WM_STATE_FULLSCREEN);
        reading->position = QPoint(position->dst_x, position->dst_y);
        // WM_CLASS is the instance and the class, each ended by a NUL.
        if (windowClass && windowClass->format == 8 && windowClass->type == XCB_ATOM_STRING) {
            // For example "xterm\0XTerm\0" splits into "xterm", "XTerm" and a trailing empty piece
            // that is not used.
            const QList<QByteArray> names =
                QByteArray(static_cast<const char*>(xcb_get_property_value(windowClass)), xcb_get_property_value_length(windowClass))
                    .split('\0');
            if (!names.isEmpty()) reading->instanceName = QString::fromLocal8Bit(names.value(0));
            if (names.size() > 1) reading->className = QString::fromLocal8Bit(names.value(1));
        }
    }
    std::free(windowClass);
    std::free(position);
    scheduleQueuedEvents();
    return reading;
}

// The result keeps the property's stacking order, bottom window first. If the current desktop
// cannot be read, windows are not filtered by desktop at all.
std::optional<std::vector<ListedWindow>> X11FullScreenWatch::windowList() {
    if (!x_->isOpen()) return std::nullopt;
    const auto& a = x_->atoms();
    xcb_connection_t* c = x_->connection();
    const auto listCookie =
        x_->requestProperty(x_->root(), a._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, watchMaxValues);
    const auto desktopCookie = x_->requestProperty(x_->root(), a._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 2);
    const auto listed = x_->values(listCookie, XCB_ATOM_WINDOW);
    const auto current = x_->values(desktopCookie, XCB_ATOM_CARDINAL, 1);
    if (!listed) {
        scheduleQueuedEvents();
        return std::nullopt;
    }

    std::vector<WatchWindowRequests> requests;
    requests.reserve(listed->size());
    for (xcb_window_t window : *listed)
        requests.push_back({window, x_->requestProperty(window, a._NET_WM_PID, XCB_ATOM_CARDINAL, 2),
                            x_->requestProperty(window, a._NET_WM_STATE, XCB_ATOM_ATOM, 64),
                            x_->requestProperty(window, a._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 2),
                            xcb_get_geometry(c, window), xcb_translate_coordinates(c, window, x_->root(), 0, 0)});
    std::vector<ListedWindow> windows;
    for (const WatchWindowRequests& r : requests) {
        const auto pid = x_->values(r.pid, XCB_ATOM_CARDINAL, 1);
        const auto state = x_->values(r.state, XCB_ATOM_ATOM);
        const auto desktop = x_->values(r.desktop, XCB_ATOM_CARDINAL, 1);
        const auto bounds = watchCollectBounds(c, r);
        const bool stateSound = state || state.error() == PropertyError::absent;
        const bool desktopSound = desktop || desktop.error() == PropertyError::absent;
        // All replies of the window are collected above this test, so skipping it leaves none
        // unread. Unlike in activeWindow(), a window without a process ID is dropped.
        if (!pid || !bounds || !stateSound || !desktopSound) continue;
        const bool hidden = state && watchHasAtom(*state, a._NET_WM_STATE_HIDDEN);
        // With desktop 0 current, a window on 2 is elsewhere, while one on 0xFFFFFFFF or without
        // the property stays listed.
        const bool elsewhere = desktop && current && desktop->front() != watchAllDesktops &&
                               desktop->front() != current->front();
        if (hidden || elsewhere) continue;  // not on screen
        const bool above = state && watchHasAtom(*state, a._NET_WM_STATE_ABOVE);
        windows.push_back({std::int64_t(pid->front()), above ? watchAboveLayer : 0, *bounds});
    }
    scheduleQueuedEvents();
    return windows;
}

// Moves the property selection from the previously active window to the present one. The requests
// are left for the caller to flush.
void X11FullScreenWatch::followActiveWindow() {
    const auto active = readActiveWindowID().value_or(XCB_WINDOW_NONE);
    if (active == watchedWindow_) return;
    // Selecting on a window that is already gone only earns an error event, which is ignored.
    if (watchedWindow_ != XCB_WINDOW_NONE) watchSelectProperties(x_->connection(), watchedWindow_, false);
    watchedWindow_ = active;
    if (watchedWindow_ != XCB_WINDOW_NONE) watchSelectProperties(x_->connection(), watchedWindow_, true);
}

void X11FullScreenWatch::readEvents() {
    xcb_connection_t* c = x_->connection();
    const auto& a = x_->atoms();
    // Replies read since the last turn may have queued events without the socket showing data.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == x_->root() && property->atom == a._NET_ACTIVE_WINDOW) {
                // Without this the new window's _NET_WM_STATE changes would go unheard.
                followActiveWindow();
                noteChange();
            } else if (property->window == x_->root() && property->atom == a._NET_CURRENT_DESKTOP) {
                noteChange();
            } else if (property->window == watchedWindow_ && property->atom == a._NET_WM_STATE) {
                noteChange();
            }
        }
        std::free(event);
    }
    xcb_flush(c);
    // A closed socket stays readable, so the notifier would otherwise fire again on every turn of
    // the loop.
    if (xcb_connection_has_error(c) && notifier_) {
        qCWarning(Log::display) << "the X11 connection of the full-screen watch broke";
        notifier_->setEnabled(false);
    }
}

// Waiting for a reply also reads any events on the socket into memory, where the notifier can no
// longer see them. Reading them in a queued call keeps a query from running event handling inside
// its caller.
void X11FullScreenWatch::scheduleQueuedEvents() {
    if (drainPending_) return;
    drainPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            drainPending_ = false;
            if (x_->isOpen()) readEvents();
        },
        Qt::QueuedConnection);
}

// Several notices before the loop's next turn, such as a desktop switch that also changes the
// active window, give one changed().
void X11FullScreenWatch::noteChange() {
    if (changePending_) return;
    changePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a change noted while slots run gets a signal of
            // its own.
            changePending_ = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

}  // namespace whiskerly
