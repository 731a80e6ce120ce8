#include "Platform/X11DockWindowSource.h"

#include "Platform/EwmhConnection.h"
#include "Platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace whiskerly {

namespace {

// Enough for any desktop's client list.
constexpr std::uint32_t dockSourceMaxClients = 1u << 16;
// _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the start and end of each.
constexpr std::size_t dockStrutValues = 12;
constexpr std::size_t dockStrutBottom = 3;
constexpr std::size_t dockStrutBottomStartX = 10;
constexpr std::size_t dockStrutBottomEndX = 11;

struct DockWindowRequests {
    xcb_get_property_cookie_t type;
    xcb_get_property_cookie_t strut;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
};

DockWindowRequests requestDockWindow(const EwmhConnection& x, xcb_window_t window) {
    const auto& a = x.atoms();
    return {x.requestProperty(window, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 64),
            x.requestProperty(window, a._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, dockStrutValues + 1),
            xcb_get_geometry(x.connection(), window),
            xcb_translate_coordinates(x.connection(), window, x.root(), 0, 0)};
}

// The reading of one window, or none when it is no dock or cannot be read soundly.
std::optional<DockWindowReading> collectDockWindow(const EwmhConnection& x, const DockWindowRequests& r) {
    xcb_connection_t* c = x.connection();
    const auto types = x.values(r.type, XCB_ATOM_ATOM);
    const auto strut = x.values(r.strut, XCB_ATOM_CARDINAL, dockStrutValues);
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, r.geometry, &error);
    std::free(error);
    error = nullptr;
    xcb_translate_coordinates_reply_t* position = xcb_translate_coordinates_reply(c, r.position, &error);
    std::free(error);

    std::optional<DockWindowReading> reading;
    const bool isDock = types && std::ranges::find(*types, x.atoms()._NET_WM_WINDOW_TYPE_DOCK) != types->end();
    // A malformed strut makes the window unreliable; a missing one only means no strut.
    const bool strutUsable = strut || strut.error() == PropertyError::absent;
    if (isDock && strutUsable && geometry && position && geometry->width > 0 && geometry->height > 0) {
        reading = DockWindowReading{QRect(position->dst_x, position->dst_y, geometry->width, geometry->height), {}};
        if (strut && (*strut)[dockStrutBottom] > 0) {
            const QSize root = x.rootSize();
            const std::uint32_t height = (*strut)[dockStrutBottom];
            const std::uint32_t start = (*strut)[dockStrutBottomStartX];
            const std::uint32_t end = (*strut)[dockStrutBottomEndX];
            if (height <= std::uint32_t(root.height()) && start <= end && end < std::uint32_t(root.width()))
                reading->bottomStrut =
                    QRect(int(start), root.height() - int(height), int(end - start + 1), int(height));
            else
                reading.reset();  // a strut past the root window
        }
    }
    std::free(geometry);
    std::free(position);
    return reading;
}

}  // namespace

X11DockWindowSource::X11DockWindowSource(QByteArray displayName) : displayName_(std::move(displayName)) {}

X11DockWindowSource::~X11DockWindowSource() = default;

bool X11DockWindowSource::connect() {
    if (x_ && x_->isOpen()) return true;
    // No display at all is tried once; a connection that broke is opened again.
    if (x_ && !everOpened_) return false;
    x_ = std::make_unique<EwmhConnection>(displayName_);
    watched_.clear();
    kept_.reset();
    if (!x_->isOpen()) return false;
    everOpened_ = true;
    // Before the first reading, so that no change of the client list falls between the two.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x_->connection(), x_->root(), XCB_CW_EVENT_MASK, &rootEvents);
    return true;
}

bool X11DockWindowSource::heardOfChanges() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->connection())) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // The root's other properties (the active window, the stacking order) change often.
        const bool rootNoise = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && property->window == x_->root() &&
                               property->atom != x_->atoms()._NET_CLIENT_LIST;
        if (!rootNoise) changed = true;
        std::free(event);
    }
    return changed;
}

std::optional<std::vector<DockWindowReading>> X11DockWindowSource::dockWindows() {
    if (!connect()) return std::nullopt;
    if (heardOfChanges() || !x_->isOpen()) kept_.reset();
    if (kept_) return kept_;
    return readFromServer();
}

std::optional<std::vector<DockWindowReading>> X11DockWindowSource::readFromServer() {
    const EwmhConnection& x = *x_;
    const auto listCookie =
        x.requestProperty(x.root(), x.atoms()._NET_CLIENT_LIST, XCB_ATOM_WINDOW, dockSourceMaxClients);
    // Last time's docks are asked for with the list, the one kind of window whose reading
    // changes; every other window is asked for only once the list names it, so that none is
    // asked for after it has gone (a closing bubble of ours, every time).
    std::map<xcb_window_t, DockWindowRequests> asked;
    for (xcb_window_t window : watched_) asked.emplace(window, requestDockWindow(x, window));
    xcb_flush(x.connection());

    const auto listed = x.values(listCookie, XCB_ATOM_WINDOW);
    std::map<xcb_window_t, std::optional<DockWindowReading>> read;
    for (const auto& [window, requests] : asked) read.emplace(window, collectDockWindow(x, requests));
    if (!listed) {
        if (listed.error() != PropertyError::absent)
            qCDebug(Log::display) << "the window manager's client list cannot be read";
        return std::nullopt;
    }
    std::map<xcb_window_t, DockWindowRequests> added;
    for (xcb_window_t window : *listed)
        if (!asked.contains(window) && !added.contains(window)) added.emplace(window, requestDockWindow(x, window));
    for (const auto& [window, requests] : added) read.emplace(window, collectDockWindow(x, requests));

    std::vector<DockWindowReading> docks;
    std::set<xcb_window_t> docksNow;
    bool newlyWatched = false;
    const std::uint32_t dockEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (xcb_window_t window : *listed) {
        const auto& reading = read[window];
        if (!reading) continue;
        docks.push_back(*reading);
        docksNow.insert(window);
        if (!watched_.contains(window)) {
            xcb_change_window_attributes(x.connection(), window, XCB_CW_EVENT_MASK, &dockEvents);
            newlyWatched = true;
        }
    }
    xcb_flush(x.connection());
    watched_ = std::move(docksNow);
    // A dock watched only now may have changed unheard since it was read: read again next time.
    if (!newlyWatched) kept_ = docks;
    return docks;
}

}  // namespace whiskerly
