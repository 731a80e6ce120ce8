/*
 * Controls an overlay window's workspace, shape, position and pixels with raw xcb requests on a
 * borrowed connection. Whether a compositing manager runs steers both drawing and shape:
 * presentPixels() writes only with one, and without one a window is cut to its drawn region. That
 * state comes from XFixes notices where they can be had, otherwise from spaced-out queries. Shape
 * requests stay buffered until presentPixels() flushes them with the frame or the event loop is
 * about to sleep. Per-window records are kept until forgetWindow().
 */
#include "Platform/X11OverlayWindowing.h"

#include "Platform/Log.h"
#include "Platform/X11Support.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace whiskerly {

namespace {

// The _NET_WM_DESKTOP value for a window shown on every desktop.
constexpr uint32_t x11AllDesktops = 0xFFFFFFFF;
// EWMH _NET_WM_STATE actions and the "normal application" source indication.
constexpr uint32_t x11StateRemove = 0;
constexpr uint32_t x11StateAdd = 1;
constexpr uint32_t x11SourceApplication = 1;

// Qt's events, as they pass, for the window layer's notices.
class NoticeFilter final : public QAbstractNativeEventFilter {
public:
    explicit NoticeFilter(X11OverlayWindowing& windowing) : windowing_(windowing) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // For this event type Qt passes a pointer to the xcb event itself, which is what
        // handleEvent() expects.
        if (eventType == "xcb_generic_event_t") windowing_.handleEvent(message);
        return false;  // Qt handles every event as before
    }

private:
    // The windowing owns this filter and removes it from the application in its destructor, so the
    // reference stays valid while events arrive.
    X11OverlayWindowing& windowing_;
};

}  // namespace

std::unique_ptr<X11OverlayWindowing> X11OverlayWindowing::fromQt() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCWarning(Log::display) << "not running on X11 (platform" << QGuiApplication::platformName()
                                << "); the desktop cat's window layer is unavailable";
        return nullptr;
    }
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    // A null name makes the parser read $DISPLAY, so ":0.1" gives screen 1. It returns 0 when it
    // cannot parse the name, and the first screen is used then.
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0) screenNumber = 0;
    std::free(host);
    auto windowing = std::make_unique<X11OverlayWindowing>(x11->connection(), screenNumber);
    // The filter is installed only when notices were selected. Otherwise hasCompositingManager()
    // goes on asking the server.
    if (windowing->followCompositingNotices()) {
        windowing->noticeFilter_ = std::make_unique<NoticeFilter>(*windowing);
        qGuiApp->installNativeEventFilter(windowing->noticeFilter_.get());
    }
    return windowing;
}

X11OverlayWindowing::X11OverlayWindowing(xcb_connection_t* connection, int screenNumber)
    : connection_(connection), screenNumber_(screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    // A screen number past the server's last leaves root_ untouched; methods that need the root
    // test it first.
    if (screens.rem > 0) root_ = screens.data->root;
}

X11OverlayWindowing::~X11OverlayWindowing() {
    // The connected lambda holds a bare pointer to this object and has no context object, so
    // nothing else would end the connection.
    QObject::disconnect(flushOnBlock_);
    if (noticeFilter_ && qGuiApp) qGuiApp->removeNativeEventFilter(noticeFilter_.get());
    // The connection belongs to someone else and stays open, so the graphics contexts made here
    // have to be freed one by one.
    if (!xcb_connection_has_error(connection_))
        for (const uint32_t gc : std::as_const(gcs_)) xcb_free_gc(connection_, gc);
}

// A shape that follows each frame is sent with the frame's pixels, which Qt writes right after
// it, instead of in a write (and a wake-up of the X server) of its own; at the latest it goes
// as the event loop goes to sleep.
void X11OverlayWindowing::flushBeforeSleeping() {
    // Without an event loop no later moment to flush would come, so the requests go at once.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        xcb_flush(connection_);
        return;
    }
    flushPending_ = true;
    // The connection is made once and then kept; flushPending_ decides whether a given sleep has
    // anything to send.
    if (flushOnBlock_) return;
    flushOnBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
        if (!flushPending_) return;
        flushPending_ = false;
        xcb_flush(connection_);
    });
}

// The first use of a name costs a round trip, later ones come from the cache. The server creates
// unknown atoms, so XCB_ATOM_NONE means that the request failed; it is not cached, and the next
// call asks again.
uint32_t X11OverlayWindowing::atom(const char* name) {
    const QByteArray key(name);
    if (const auto found = atoms_.constFind(key); found != atoms_.constEnd()) return *found;
    X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(key.size()), key.constData()), nullptr));
    const uint32_t value = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE) atoms_.insert(key, value);
    return value;
}

// Reads the first 32-bit value of a property. An empty result means absent, unreadable or wrongly
// typed, and `mistyped` singles out the last case. Asking for any type is what makes a wrong type
// visible.
std::optional<uint32_t> X11OverlayWindowing::cardinal(uint32_t window, uint32_t property, bool* mistyped) {
    X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr));
    if (mistyped) *mistyped = false;
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    // The length test catches a property that exists but is empty. WINDOW is accepted beside
    // CARDINAL because _NET_SUPPORTING_WM_CHECK holds a window ID.
    if (reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4 ||
        (reply->type != XCB_ATOM_CARDINAL && reply->type != XCB_ATOM_WINDOW)) {
        if (mistyped) *mistyped = true;
        return std::nullopt;
    }
    uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

// Reads at most 1024 atoms. A missing property, a wrong type and a failed request all give an
// empty list.
std::vector<uint32_t> X11OverlayWindowing::atoms(uint32_t window, uint32_t property) {
    X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 atoms.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool X11OverlayWindowing::hasEwmhWindowManager() {
    const uint32_t check = atom("_NET_SUPPORTING_WM_CHECK");
    // If the root names window 0x400001, that window's own property must hold 0x400001 too. A
    // failed second read gives an empty optional, which does not equal `child`.
    const auto child = cardinal(root_, check);
    // A stale property from a window manager that quit names a window that is gone or no longer
    // names itself.
    return child && *child != 0 && cardinal(*child, check) == child;
}

// With notices the stored state is the answer. Otherwise only the first call waits for the server;
// later ones query at most about once a second and return the previous state meanwhile. For
// example, a call 1.2 s after the last check sends a query and returns the old value, and the next
// call takes the reply if it is in.
bool X11OverlayWindowing::hasCompositingManager() {
    if (noticeEvent_) return compositing_.value_or(false);
    if (compositingAsked_) {
        // The answer to the last check came in long ago, most likely: taken when it is there,
        // so that the check never waits on the server.
        if (const auto owner = x11ReplyIfIn<xcb_get_selection_owner_reply_t>(connection_, *compositingAsked_)) {
            // The outer value says that the answer has arrived; an empty inner reply means that
            // the request failed, which counts as no manager.
            compositingAsked_.reset();
            compositing_ = *owner && (*owner)->owner != XCB_WINDOW_NONE;
        }
    }
    // While a query is out no second one is sent, however long its answer takes.
    if (compositing_ && (compositingAsked_ || compositingCheckedAt_.elapsed() < 1000)) return *compositing_;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber_);
    const uint32_t selection = atom(name.constData());
    // Started before the atom is tested, so a failed atom lookup is also repeated only after a
    // second.
    compositingCheckedAt_.start();
    if (selection == XCB_ATOM_NONE) {
        compositing_ = false;
        return false;
    }
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(connection_, selection);
    if (compositing_) {
        // Known before: the answer to this check is read on a later one.
        compositingAsked_ = cookie.sequence;
        xcb_flush(connection_);
        return *compositing_;
    }
    X11Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(connection_, cookie, nullptr));
    compositing_ = reply && reply->owner != XCB_WINDOW_NONE;
    return *compositing_;
}

// Switches from asking to being told about the compositing selection. Returns false, leaving the
// asking mode in place, when the root, XFixes or the atom is missing.
bool X11OverlayWindowing::followCompositingNotices() {
    if (noticeEvent_) return true;
    if (!root_ || x11XFixesVersion(connection_) == 0) return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber_);
    const uint32_t selection = atom(name.constData());
    if (selection == XCB_ATOM_NONE) return false;
    // Told before asked, so that no change falls between the two.
    const uint32_t changes = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                             XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                             XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
    xcb_xfixes_select_selection_input(connection_, root_, selection, changes);
    X11Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr));
    compositingSelection_ = selection;
    compositingAsked_.reset();
    compositing_ = owner && owner->owner != XCB_WINDOW_NONE;
    // The server assigns each extension its first event number at run time, so the code to look
    // for is computed. Setting it last is what makes hasCompositingManager() and handleEvent()
    // rely on notices.
    noticeEvent_ = uint8_t(xcb_get_extension_data(connection_, &xcb_xfixes_id)->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    return true;
}

// Returns true for a notice about the compositing selection, even if it changes nothing, and false
// for everything else.
bool X11OverlayWindowing::handleEvent(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if (!noticeEvent_ || !event || (event->response_type & 0x7f) != *noticeEvent_) return false;
    const auto* notice = static_cast<const xcb_xfixes_selection_notify_event_t*>(xcbEvent);
    // The connection can be shared with Qt, whose notices about other selections must not touch
    // this state.
    if (notice->selection != compositingSelection_) return false;
    // A closed client or destroyed window leaves the selection without owner.
    const bool owned = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notice->owner != XCB_WINDOW_NONE;
    const bool changed = compositing_ != owned;
    compositing_ = owned;
    if (!changed) return true;
    qCDebug(Log::display) << (owned ? "a compositing manager runs" : "no compositing manager runs");
    // Every kept window takes its new shape now, not at its next frame: a still window would
    // otherwise show black where it is clear, or stay cut with a compositor back.
    for (auto it = drawings_.begin(); it != drawings_.end(); ++it) applyBounding(it.key(), it.value(), owned);
    xcb_flush(connection_);
    return true;
}

bool X11OverlayWindowing::hasInputShapes() {
    if (inputShapes_) return *inputShapes_;
    // Stored first, so that a missing extension is remembered as "no" and not looked up again.
    inputShapes_ = false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shape_id);
    if (extension && extension->present) {
        X11Reply<xcb_shape_query_version_reply_t> version(
            xcb_shape_query_version_reply(connection_, xcb_shape_query_version(connection_), nullptr));
        // Input shapes came with X Shape 1.1: 1.0 fails here, while 1.1 and 2.0 pass.
        inputShapes_ = version && (version->major_version > 1 ||
                                   (version->major_version == 1 && version->minor_version >= 1));
    }
    return *inputShapes_;
}

// Falls back to desktop 0 when no current desktop can be read.
uint32_t X11OverlayWindowing::currentDesktop() {
    return cardinal(root_, atom("_NET_CURRENT_DESKTOP")).value_or(0);
}

// Writes the properties directly, which suits a window that is not mapped yet or a screen without
// a window manager. For a mapped window a manager expects messages instead, as
// changeWorkspaceMode() sends. Outside allWorkspaces, a list of above and sticky becomes above,
// skip-taskbar and skip-pager.
void X11OverlayWindowing::writeStates(uint32_t window, WorkspaceMode mode) {
    const uint32_t stateAtom = atom("_NET_WM_STATE");
    const uint32_t sticky = atom("_NET_WM_STATE_STICKY");
    const uint32_t skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
    const uint32_t skipPager = atom("_NET_WM_STATE_SKIP_PAGER");
    // Keep what Qt put there (above, stays on top).
    std::vector<uint32_t> states = atoms(window, stateAtom);
    // Removed in both modes, so that allWorkspaces below adds it exactly once.
    std::erase(states, sticky);
    for (uint32_t wanted : {skipTaskbar, skipPager})
        if (std::find(states.begin(), states.end(), wanted) == states.end()) states.push_back(wanted);
    if (mode == WorkspaceMode::allWorkspaces) states.push_back(sticky);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, stateAtom, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    // Any other mode ties the window to the desktop that is current at this moment.
    const uint32_t desktop = mode == WorkspaceMode::allWorkspaces ? x11AllDesktops : currentDesktop();
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32,
                        1, &desktop);
}

// Sends a client message about `window` to the root, where the window manager listens through the
// substructure masks. The message holds five values: shorter lists are padded with zeros by the
// memset, and longer ones would write past the array. The caller flushes.
void X11OverlayWindowing::sendToRoot(uint32_t window, uint32_t type, std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

// Meant to run before the window is mapped, since window managers read these properties when they
// take a window on.
void X11OverlayWindowing::prepareToMap(WId window, WorkspaceMode mode) {
    if (!window || !root_) return;
    writeStates(uint32_t(window), mode);
    xcb_flush(connection_);
}

void X11OverlayWindowing::changeWorkspaceMode(WId window, WorkspaceMode mode) {
    if (!window || !root_) return;
    const auto id = uint32_t(window);
    if (!hasEwmhWindowManager()) {
        // Nobody to ask: the properties are all there is.
        writeStates(id, mode);
        xcb_flush(connection_);
        return;
    }
    const uint32_t state = atom("_NET_WM_STATE");
    // The values are the action, one or two state atoms, the source and a zero. Because a message
    // has room for two atoms, the taskbar and pager states below share one.
    sendToRoot(id, state, {mode == WorkspaceMode::allWorkspaces ? x11StateAdd : x11StateRemove,
                           atom("_NET_WM_STATE_STICKY"), 0, x11SourceApplication, 0});
    sendToRoot(id, state, {x11StateAdd, atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER"),
                           x11SourceApplication, 0});
    // Overlay windows always stay on top; Qt says so only before a map.
    sendToRoot(id, state, {x11StateAdd, atom("_NET_WM_STATE_ABOVE"), 0, x11SourceApplication, 0});
    const uint32_t desktop = mode == WorkspaceMode::allWorkspaces ? x11AllDesktops : currentDesktop();
    sendToRoot(id, atom("_NET_WM_DESKTOP"), {desktop, x11SourceApplication, 0, 0, 0});
    xcb_flush(connection_);
}

// Without a window manager there are no workspaces to be hidden on, so the answer is true.
bool X11OverlayWindowing::isOnActiveDesktop(WId window) {
    if (!window || !root_ || !hasEwmhWindowManager()) return true;
    bool mistyped = false;
    const auto desktop = cardinal(uint32_t(window), atom("_NET_WM_DESKTOP"), &mistyped);
    // An unreadable desktop is an empty optional, unequal to this value, and so goes on to the
    // check below.
    if (desktop == x11AllDesktops) return true;
    const auto current = cardinal(root_, atom("_NET_CURRENT_DESKTOP"));
    if (!desktop || !current) {
        // Counted as seen rather than hiding the cat's reminders on a guess; said once in a row.
        if (!unreadableLogged_)
            qCWarning(Log::display) << "cannot read the workspace of the cat's window ("
                                    << (mistyped ? "wrongly typed" : "missing")
                                    << "); taking it as on the active workspace";
        unreadableLogged_ = true;
        return true;
    }
    unreadableLogged_ = false;
    // A window on desktop 1 while 0 is current gives false.
    return *desktop == *current;
}

// Without a compositor, clear pixels would show as black, so the window's outline is cut to the
// drawn region. With one, or with no region given, a request is sent only if an earlier cut has to
// be undone. `cut` must therefore match what the server was last told.
void X11OverlayWindowing::applyBounding(uint32_t window, Drawing& drawing, bool compositing) {
    if (!compositing && drawing.drawn) {
        const std::vector<xcb_rectangle_t> rectangles = x11Rectangles(*drawing.drawn);
        xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window,
                             0, 0, uint32_t(rectangles.size()), rectangles.data());
        drawing.cut = true;
    } else if (drawing.cut) {
        // Translucency works again (or the whole window is drawn): the whole square shows.
        xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_PIXMAP_NONE);
        drawing.cut = false;
    }
}

// Sets where the window takes clicks and what part of it is drawn. An input region without
// rectangles lets every click through to the windows below.
void X11OverlayWindowing::setInputRegion(WId window, const QRegion& input, const QRegion& drawn) {
    if (!window) return;
    if (!hasInputShapes()) {
        if (!noShapeLogged_)
            qCWarning(Log::display) << "the X server has no input shapes (X Shape 1.1); the cat's whole square takes clicks";
        noShapeLogged_ = true;
        return;
    }
    const auto id = uint32_t(window);
    const std::vector<xcb_rectangle_t> inputRectangles = x11Rectangles(input);
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                         uint32_t(inputRectangles.size()), inputRectangles.data());
    // The input shape above is still unflushed; this call arranges the flush for both.
    setDrawnRegion(window, drawn);
}

// No region means that the whole window counts as drawn.
void X11OverlayWindowing::setDrawnRegion(WId window, const std::optional<QRegion>& drawn) {
    if (!window || !hasInputShapes()) return;
    const auto id = uint32_t(window);
    // Creates the record on first use. It has to be kept because handleEvent() cuts or restores
    // the window from it when the compositor comes or goes between frames.
    Drawing& drawing = drawings_[id];
    drawing.drawn = drawn;
    applyBounding(id, drawing, hasCompositingManager());
    flushBeforeSleeping();
}

// The server may give a closed window's ID to a new one, which would then inherit the old depth. A
// kept record would also have shape requests sent to a window that is gone.
void X11OverlayWindowing::forgetWindow(WId window) {
    drawings_.remove(uint32_t(window));
    windowDepths_.remove(uint32_t(window));
}

bool X11OverlayWindowing::moveWindow(WId window, QPoint topLeft) {
    const auto id = uint32_t(window);
    if (!id) return false;
    // The casts keep the bits of negative coordinates, which the server reads as signed: -20
    // travels as 0xFFFFFFEC.
    const uint32_t values[] = {uint32_t(int32_t(topLeft.x())), uint32_t(int32_t(topLeft.y()))};
    xcb_configure_window(connection_, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection_);
    // The move has been sent, not confirmed.
    return true;
}

// The answer follows from the connection's setup data, which does not change, so it is worked out
// once for each depth.
bool X11OverlayWindowing::takesDirectPuts(uint8_t depth) {
    auto known = directDepths_.constFind(depth);
    if (known != directDepths_.constEnd()) return *known;
    // Our words go as they lie in memory: the server must take 32-bit pixels of this depth, in
    // our byte order.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // True when both sides are little-endian or both are big-endian.
    const bool ours =
        (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == (std::endian::native == std::endian::little);
    bool thirtyTwo = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            thirtyTwo = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    // A depth for which the server lists no pixel format ends up as false.
    return *directDepths_.insert(depth, ours && thirtyTwo);
}

// Writes the rows of `pixels` that `area` touches straight to the window, with the image's origin
// at `at`. False means that nothing was written, because of the image format, a missing
// compositor, an unreadable window or an unsuitable depth. True means the pixels were sent, or
// that there were none to send.
bool X11OverlayWindowing::presentPixels(WId window, const QImage& pixels, const QRect& area, QPoint at) {
    const auto id = uint32_t(window);
    if (!id || pixels.format() != QImage::Format_ARGB32_Premultiplied || !hasCompositingManager()) return false;
    auto depth = windowDepths_.constFind(id);
    // A window's depth is fixed when it is created, so the round trip is needed only for its first
    // frame.
    if (depth == windowDepths_.constEnd()) {
        X11Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
        if (!geometry) return false;
        // Bounds the cache when windows are not forgotten. Emptying it costs no more than asking
        // for the depths again.
        if (windowDepths_.size() > 64) windowDepths_.clear();
        depth = windowDepths_.insert(id, geometry->depth);
    }
    // A window without alpha (24 bits) keeps the colour bytes and drops the alpha byte.
    if ((*depth != 32 && *depth != 24) || !takesDirectPuts(*depth)) return false;
    // A graphics context serves drawables of its own depth only.
    auto gc = gcs_.constFind(*depth);
    if (gc == gcs_.constEnd()) {
        const uint32_t made = xcb_generate_id(connection_);
        // Made with this window but kept for others of the same depth, and freed in the
        // destructor.
        xcb_create_gc(connection_, made, id, 0, nullptr);
        gc = gcs_.insert(*depth, made);
    }
    // Whole rows, so that each request's pixels are one run of memory; split to the server's
    // largest request.
    const QRect rows = QRect(0, area.top(), pixels.width(), area.height()) & pixels.rect();
    if (rows.isEmpty()) return true;
    const auto rowBytes = uint32_t(pixels.bytesPerLine());
    constexpr uint32_t putImageHeader = 24;
    const uint32_t largest = xcb_get_maximum_request_length(connection_) * 4;
    // The server states its limit in 4-byte units. With 65535 units, 262140 bytes less the 24-byte
    // header leave 262116, or 327 rows of 800 bytes. At least one row is taken, so the loop moves
    // on.
    const int rowsPerRequest = std::max(1, int((largest > putImageHeader ? largest - putImageHeader : 0) / rowBytes));
    for (int y = rows.top(); y <= rows.bottom(); y += rowsPerRequest) {
        // The last request takes what is left: 400 rows go as 327 and 73.
        const int count = std::min(rowsPerRequest, rows.bottom() + 1 - y);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, id, *gc, uint16_t(rows.width()), uint16_t(count),
                      int16_t(at.x()), int16_t(at.y() + y), 0, *depth, rowBytes * uint32_t(count),
                      pixels.constScanLine(y));
    }
    // The frame's input shape, told just before, goes in the same write.
    flushPending_ = false;
    xcb_flush(connection_);
    return true;
}

// Asks the server for the button state at this moment and waits for the reply. A failed request
// reads as not pressed.
bool X11OverlayWindowing::pointerButton1Down() {
    if (!root_) return false;
    X11Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    return reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
}

}  // namespace whiskerly
