#include "Platform/X11OverlayWindowing.h"

#include "Platform/ThreadFramePlayer.h"
#include "Platform/X11FrameOutput.h"

#include "AppTestSupport.h"
#include "Platform/ProbeProcess.h"
#include "Platform/X11Desktop.h"
#include "Platform/X11ServerGrab.h"
#include "Platform/X11Support.h"
#include "Platform/X11WindowShape.h"

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <gtest/gtest.h>
#include <xcb/shape.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The 32-bit _NET_WM_DESKTOP value for all workspaces, held in 64 bits to compare with
// desktopOf().
constexpr quint64 probeAllDesktops = 0xFFFFFFFF;

// Drives the overlay probe program: an overlay cat window (100 × 100 at 60, 60, taking clicks
// on the square 40, 40, 20 × 20 only) over a plain 300 × 300 window.
class OverlayProbe {
public:
    // The probe announces itself with one line, "ready", then the id of the lower window, then
    // that of the cat. If the line does not come in time or lacks an id, the conversion yields 0
    // and isReady() is false, so tests must ask that first.
    explicit OverlayProbe(const X11Desktop& desktop)
        : process_(desktop, QStringLiteral(WHISKERLY_OVERLAY_PROBE), {}, ProbeProcess::Ending::quitCommand) {
        const QString ready = process_.await(QStringLiteral("ready "), 15000);
        below = ready.section(u' ', 1, 1).toULongLong();
        cat = ready.section(u' ', 2, 2).toULongLong();
    }

    bool isReady() const { return below != 0 && cat != 0; }

    QString ask(const QString& command, const QString& answer) { return process_.ask(command, answer); }
    QString await(const QString& prefix, int timeoutMs = 5000) { return process_.await(prefix, timeoutMs); }
    // Throws away lines that have already arrived, so that a click reported earlier cannot be
    // taken for the answer to the next one.
    void dropLines() { process_.takeLines(100); }

    quint64 below = 0;
    quint64 cat = 0;

private:
    ProbeProcess process_;
};

const QStringList probeTools{QStringLiteral("xprop"), QStringLiteral("xdotool")};

// GTEST_SKIP returns from the enclosing function, so this must stand in the test body itself and
// not in a helper. The preprocessor splits arguments at commas inside braces, which is why the
// callers put Parts{true, true} in parentheses.
#define SKIP_WITHOUT(parts)                                                                        \
    do {                                                                                           \
        const QStringList missing = X11Desktop::missingPrograms(parts, probeTools);                \
        if (!missing.isEmpty()) { GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString(); } \
    } while (false)

// Skips without the programs `parts` need, else starts `desktop` with them or fails the test.
#define START_DESKTOP(desktop, parts)                                                   \
    do {                                                                                \
        SKIP_WITHOUT(parts);                                                            \
        const QString failure = (desktop).start(parts);                                 \
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();                        \
    } while (false)

// A missing property gives the 64-bit value 18446744073709551615, which cannot be mistaken for the
// 32-bit all-workspaces value 4294967295. Text that is not a number gives 0.
quint64 desktopOf(const X11Desktop& desktop, quint64 window) {
    const QString value = desktop.windowProperty(window, "_NET_WM_DESKTOP");
    return value.isEmpty() ? quint64(-1) : value.toULongLong();
}

QRegion boundingShape(const X11Desktop& desktop, quint64 window) {
    return windowShape(desktop.connection(), xcb_window_t(window), XCB_SHAPE_SK_BOUNDING);
}

// Needed beside boundingShape(), because an unshaped window also reports a region, its own full
// rectangle. Only this tells a window that was never cut from one cut to its full size.
bool boundingShaped(const X11Desktop& desktop, quint64 window) {
    return isBoundingShaped(desktop.connection(), xcb_window_t(window));
}

// The root's child that holds a window (its window manager frame, or itself), and the root's
// children from the bottom of the stack to the top.
quint64 topLevelOf(const X11Desktop& desktop, quint64 window) {
    // Climbs parent by parent. A window directly under the root is returned on the first pass; a
    // framed one takes one step for each enclosing window. A failed query, or more than eight
    // levels, gives 0, which is no window.
    xcb_window_t current = xcb_window_t(window);
    for (int depth = 0; depth < 8; ++depth) {
        auto* tree = xcb_query_tree_reply(desktop.connection(), xcb_query_tree(desktop.connection(), current), nullptr);
        if (!tree) return 0;
        // Copied out before the reply is freed, as the tree is not valid afterwards.
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == desktop.root() || parent == XCB_WINDOW_NONE) return current;
        current = parent;
    }
    return 0;
}

std::vector<quint64> stackingOrder(const X11Desktop& desktop) {
    std::vector<quint64> order;
    auto* tree = xcb_query_tree_reply(desktop.connection(), xcb_query_tree(desktop.connection(), desktop.root()), nullptr);
    if (!tree) return order;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    // The children lie inside the reply's own memory, so they are copied into the vector before
    // the free.
    order.assign(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    return order;
}

// The coordinates are relative to `window`, which only aims the pointer: the returned line names
// whichever window the server gave the click to. Old lines have to be dropped before the click,
// not after it, or the answer itself could be lost.
QString clickOn(OverlayProbe& probe, const X11Desktop& desktop, quint64 window, int x, int y) {
    probe.dropLines();
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                            QString::number(window), QString::number(x), QString::number(y),
                                            QStringLiteral("click"), QStringLiteral("1")});
    return probe.await(QStringLiteral("click "));
}

TEST(X11OverlayWindowing, WorkspaceAndSkipStatesSurviveHideShowAndFollowModeChanges) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{true, true}));
    OverlayProbe probe(desktop);
    ASSERT_TRUE(probe.isReady()) << "the probe did not show its windows";
    // Read from the window manager's own list of supported atoms, so that the sticky state is
    // checked only where it is kept.
    const bool wmKeepsSticky = desktop.rootProperty("_NET_SUPPORTED").contains(u"_NET_WM_STATE_STICKY");

    const auto expectOverlayStates = [&](const char* when, quint64 expectedDesktop, bool sticky) {
        // The trace names the step in a failure. An ASSERT inside this lambda leaves only the
        // lambda, and the test goes on with its next step.
        SCOPED_TRACE(when);
        ASSERT_TRUE(waitUntil([&] { return desktopOf(desktop, probe.cat) == expectedDesktop; }, 3000))
            << "desktop " << desktopOf(desktop, probe.cat);
        // The window manager writes the states back after a map in its own time.
        const QStringList wanted{QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"), QStringLiteral("_NET_WM_STATE_SKIP_PAGER"),
                                 QStringLiteral("_NET_WM_STATE_ABOVE")};
        // The result is ignored on purpose: if the time runs out, the separate expectations below
        // say which state is missing.
        waitUntil(
            [&] {
                const QString now = desktop.windowProperty(probe.cat, "_NET_WM_STATE");
                return std::ranges::all_of(wanted, [&](const QString& state) { return now.contains(state); });
            },
            3000);
        const QString states = desktop.windowProperty(probe.cat, "_NET_WM_STATE");
        EXPECT_TRUE(states.contains(u"_NET_WM_STATE_SKIP_TASKBAR")) << states.toStdString();
        EXPECT_TRUE(states.contains(u"_NET_WM_STATE_SKIP_PAGER")) << states.toStdString();
        EXPECT_TRUE(states.contains(u"_NET_WM_STATE_ABOVE")) << states.toStdString();
        // openbox keeps all-desktop windows by _NET_WM_DESKTOP alone and drops the sticky state.
        if (wmKeepsSticky) {
            EXPECT_EQ(states.contains(u"_NET_WM_STATE_STICKY"), sticky) << states.toStdString();
        }
    };

    expectOverlayStates("first show", probeAllDesktops, true);
    // The value is compared with its quotation marks, as the property reader returns a string with
    // them.
    EXPECT_EQ(desktop.windowProperty(probe.cat, "WM_WINDOW_ROLE"), QStringLiteral("\"qa.cat\""));

    // A window manager may drop the workspace and the states when a window is withdrawn, so this
    // pair shows that they are written again for the next show.
    ASSERT_FALSE(probe.ask(QStringLiteral("hide"), QStringLiteral("hidden")).isEmpty());
    ASSERT_FALSE(probe.ask(QStringLiteral("show"), QStringLiteral("shown")).isEmpty());
    expectOverlayStates("shown again after a hide", probeAllDesktops, true);

    // While mapped, the mode goes through the window manager.
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("2")});
    // The switch must have taken effect before the mode changes, because the mode takes the
    // workspace that is current at that moment, here 2.
    ASSERT_TRUE(waitUntil([&] { return desktop.rootProperty("_NET_CURRENT_DESKTOP") == u"2"; }));
    probe.ask(QStringLiteral("mode current"), QStringLiteral("mode"));
    expectOverlayStates("current workspace only, while mapped", 2, false);
    EXPECT_EQ(probe.ask(QStringLiteral("ondesktop"), QStringLiteral("ondesktop")), QStringLiteral("ondesktop 1"));
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("0")});
    ASSERT_TRUE(waitUntil([&] { return desktop.rootProperty("_NET_CURRENT_DESKTOP") == u"0"; }));
    EXPECT_EQ(probe.ask(QStringLiteral("ondesktop"), QStringLiteral("ondesktop")), QStringLiteral("ondesktop 0"))
        << "left behind on workspace 2";

    // A workspace that cannot be read counts as the active one.
    desktop.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(probe.cat), QStringLiteral("-f"),
                                          QStringLiteral("_NET_WM_DESKTOP"), QStringLiteral("8s"),
                                          QStringLiteral("-set"), QStringLiteral("_NET_WM_DESKTOP"),
                                          QStringLiteral("two")});
    // The cat was left behind on workspace 2 while 0 is current, and the answer just before was 0.
    // Turning to 1 therefore comes from the unreadable value, not from a switch of workspace.
    EXPECT_EQ(probe.ask(QStringLiteral("ondesktop"), QStringLiteral("ondesktop")), QStringLiteral("ondesktop 1"))
        << "a wrongly typed workspace";
    desktop.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(probe.cat),
                                          QStringLiteral("-remove"), QStringLiteral("_NET_WM_DESKTOP")});
    EXPECT_EQ(probe.ask(QStringLiteral("ondesktop"), QStringLiteral("ondesktop")), QStringLiteral("ondesktop 1"))
        << "a missing workspace";

    // Shown again in the current-only mode: the workspace current at that show.
    probe.ask(QStringLiteral("hide"), QStringLiteral("hidden"));
    // Switched while the cat is hidden. It was last on another workspace, so ending on 1 proves
    // that the workspace is taken at the show and not remembered.
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return desktop.rootProperty("_NET_CURRENT_DESKTOP") == u"1"; }));
    probe.ask(QStringLiteral("show"), QStringLiteral("shown"));
    expectOverlayStates("current workspace only, shown on workspace 1", 1, false);

    probe.ask(QStringLiteral("mode all"), QStringLiteral("mode"));
    expectOverlayStates("back on every workspace, while mapped", probeAllDesktops, true);
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("3")});
    ASSERT_TRUE(waitUntil([&] { return desktop.rootProperty("_NET_CURRENT_DESKTOP") == u"3"; }));
    // The workspace changed to 3 without any call to the probe, and the cat still counts as
    // present there.
    EXPECT_EQ(probe.ask(QStringLiteral("ondesktop"), QStringLiteral("ondesktop")), QStringLiteral("ondesktop 1"));
}

TEST(X11OverlayWindowing, ClearPixelsPassClicksToTheWindowBelow) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{true, true}));
    OverlayProbe probe(desktop);
    ASSERT_TRUE(probe.isReady());

    // The drawn square spans 40 to 59 on both axes, so 5, 5 is clear and 50, 50 is drawn. The
    // click on the clear pixel must reach the lower window, which belongs to the same probe.
    EXPECT_TRUE(clickOn(probe, desktop, probe.cat, 5, 5).startsWith(u"click below"))
        << "a clear pixel of the overlay";
    EXPECT_EQ(clickOn(probe, desktop, probe.cat, 50, 50), QStringLiteral("click cat 50 50")) << "the drawn square";
    EXPECT_FALSE(boundingShaped(desktop, probe.cat)) << "with a compositor the translucency is left whole";

    probe.ask(QStringLiteral("alpha 0"), QStringLiteral("alpha"));
    // The same point that hit the cat a moment ago now passes through, so the opacity takes part
    // in the click region and not just the drawing.
    EXPECT_TRUE(clickOn(probe, desktop, probe.cat, 50, 50).startsWith(u"click below")) << "an invisible cat";
    probe.ask(QStringLiteral("alpha 1"), QStringLiteral("alpha"));
    EXPECT_EQ(clickOn(probe, desktop, probe.cat, 50, 50), QStringLiteral("click cat 50 50"));

    // openbox frames the window anew at every show; the frame must pass clicks through too.
    probe.ask(QStringLiteral("hide"), QStringLiteral("hidden"));
    probe.ask(QStringLiteral("show"), QStringLiteral("shown"));
    // Gives the window manager time to put its new frame around the window before the pointer is
    // aimed at it.
    spin(200);
    EXPECT_TRUE(clickOn(probe, desktop, probe.cat, 5, 5).startsWith(u"click below")) << "after a hide and show";
    EXPECT_EQ(clickOn(probe, desktop, probe.cat, 50, 50), QStringLiteral("click cat 50 50"));

    // An effect over the cat: raised above it, and clicks go through it to the cat.
    const quint64 effect = probe.ask(QStringLiteral("effect"), QStringLiteral("effect ")).section(u' ', 1).toULongLong();
    ASSERT_NE(effect, 0u);
    spin(200);
    const auto order = stackingOrder(desktop);
    // A window manager puts windows inside frames, so the ids of the cat and the effect need not
    // be among the root's children. Their top-level ancestors are compared instead.
    const auto catAt = std::find(order.begin(), order.end(), topLevelOf(desktop, probe.cat));
    const auto effectAt = std::find(order.begin(), order.end(), topLevelOf(desktop, effect));
    ASSERT_NE(catAt, order.end());
    ASSERT_NE(effectAt, order.end());
    // The order runs from bottom to top, so a later position is higher on the screen.
    EXPECT_GT(effectAt, catAt) << "one level above the cat";
    EXPECT_EQ(clickOn(probe, desktop, effect, 50, 50), QStringLiteral("click cat 50 50"))
        << "the effect's drawn square lets the click through";
    EXPECT_TRUE(clickOn(probe, desktop, effect, 5, 5).startsWith(u"click below"));

    // The drag watchdog's question.
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300"),
                                            QStringLiteral("mousedown"), QStringLiteral("1")});
    // The button is held over no particular window, at root position 300, 300, and pressed by
    // another program, so the probe has to learn of it from the server. It is released below so as
    // not to stay down.
    EXPECT_EQ(probe.ask(QStringLiteral("button1"), QStringLiteral("button1")), QStringLiteral("button1 1"));
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_EQ(probe.ask(QStringLiteral("button1"), QStringLiteral("button1")), QStringLiteral("button1 0"));
}

TEST(X11OverlayWindowing, WithoutWindowManagerOrCompositorTheWindowIsCutOut) {
    X11Desktop desktop;
    // No window manager and no compositor: properties stay as the probe wrote them and the windows
    // have no frames, so the values can be read without waiting.
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    OverlayProbe probe(desktop);
    ASSERT_TRUE(probe.isReady());

    // Nobody rewrites the states: they read as written.
    EXPECT_EQ(desktopOf(desktop, probe.cat), probeAllDesktops);
    const QString states = desktop.windowProperty(probe.cat, "_NET_WM_STATE");
    EXPECT_TRUE(states.contains(u"_NET_WM_STATE_STICKY")) << states.toStdString();
    EXPECT_TRUE(states.contains(u"_NET_WM_STATE_SKIP_TASKBAR")) << states.toStdString();
    EXPECT_EQ(probe.ask(QStringLiteral("ondesktop"), QStringLiteral("ondesktop")), QStringLiteral("ondesktop 1"))
        << "without workspaces the cat is always on the active one";

    EXPECT_TRUE(boundingShaped(desktop, probe.cat)) << "no compositor: the clear pixels are cut away";
    // Exactly the drawn square, in the window's own coordinates.
    EXPECT_EQ(boundingShape(desktop, probe.cat), QRegion(40, 40, 20, 20));
    const quint64 effect = probe.ask(QStringLiteral("effect"), QStringLiteral("effect ")).section(u' ', 1).toULongLong();
    ASSERT_NE(effect, 0u);
    EXPECT_EQ(boundingShape(desktop, effect), QRegion(30, 30, 40, 40)) << "an effect shows its drawing, not a square";
    // The point lies inside the effect's visible region of 30 to 69, so the effect is what is seen
    // there, yet the click goes to the cat: being drawn and taking clicks are separate shapes.
    EXPECT_EQ(clickOn(probe, desktop, effect, 50, 50), QStringLiteral("click cat 50 50"));
    EXPECT_TRUE(clickOn(probe, desktop, probe.cat, 5, 5).startsWith(u"click below"));
    EXPECT_EQ(clickOn(probe, desktop, probe.cat, 50, 50), QStringLiteral("click cat 50 50"));

    // A mode change without a window manager writes the properties directly.
    probe.ask(QStringLiteral("mode current"), QStringLiteral("mode"));
    // With no window manager to name a current workspace, the cat ends up on 0, and the sticky
    // state has to go with the change or the two properties would contradict each other.
    EXPECT_EQ(desktopOf(desktop, probe.cat), 0u);
    EXPECT_FALSE(desktop.windowProperty(probe.cat, "_NET_WM_STATE").contains(u"_NET_WM_STATE_STICKY"));
}

// Whether a compositor runs is asked again at most once a second, and once known the check
// never waits on the server: with the server grabbed by another client it answers at once.
TEST(X11OverlayWindowing, FollowsTheCompositingSelectionWithoutWaitingOnTheServer) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    xcb_connection_t* c = desktop.connection();
    StandInCompositor compositor(desktop);
    ASSERT_TRUE(compositor.isReady());
    X11OverlayWindowing windowing(c, 0);
    EXPECT_FALSE(windowing.hasCompositingManager());
    compositor.take();
    // The layer asks at most once a second here, so the new compositor may go unnoticed at first;
    // the question is repeated until the answer changes.
    EXPECT_TRUE(waitUntil([&] { return windowing.hasCompositingManager(); })) << "a compositor came";

    // Held in an optional so that the grab can be ended in the middle of the test by reset().
    std::optional<X11ServerGrab> grab;
    grab.emplace(desktop.displayName().toUtf8().constData(), std::chrono::seconds(3));
    ASSERT_TRUE(grab->grabbed());
    // Longer than the one-second limit, so the next check is due to ask the server again, and
    // while the grab lasts the server does not process that request.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    QElapsedTimer asked;
    asked.start();
    EXPECT_TRUE(windowing.hasCompositingManager()) << "asked anew, the last answer stands";
    EXPECT_TRUE(windowing.hasCompositingManager());
    EXPECT_LT(asked.elapsed(), 1000) << "the check waited on the grabbed server";
    // The grab has to end first: until then the server handles no other client's requests, and the
    // change of owner below could not be noticed.
    grab.reset();

    compositor.leave();
    EXPECT_TRUE(waitUntil([&] { return !windowing.hasCompositingManager(); })) << "the compositor left";
}

// Following the server's notices, the layer knows at once when a compositor comes or goes, the
// owner's client closing included, and asks the server nothing for it any more.
TEST(X11OverlayWindowing, FollowsTheCompositingSelectionByNoticesWithoutAsking) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    xcb_connection_t* c = desktop.connection();
    StandInCompositor compositor(desktop);
    ASSERT_TRUE(compositor.isReady());
    X11OverlayWindowing windowing(c, 0);
    // From here on the layer relies on events, so each later check needs noticeCame() before it.
    // Without handing over the events the layer would keep its last answer.
    ASSERT_TRUE(windowing.followCompositingNotices());
    EXPECT_FALSE(windowing.hasCompositingManager());
    // Every event of the connection handed over, as Qt's filter does in the program.
    const auto noticeCame = [&] {
        return waitUntil([&] {
            bool told = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                // The call stands before the "or" so that every event is handed over. The other
                // way round, the first hit would short-circuit and later notices would be dropped
                // unseen.
                told = windowing.handleEvent(event) || told;
                std::free(event);
            }
            return told;
        });
    };

    compositor.take();
    ASSERT_TRUE(noticeCame());
    EXPECT_TRUE(windowing.hasCompositingManager()) << "known at once, not a second later";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Each request on a connection takes the next sequence number, so two no-operations frame the
    // check: if the first is 50, the second must be 51, and 52 would mean that the check sent a
    // request. The sleep before it outlasts the one-second limit, after which a polling layer
    // would ask.
    const unsigned int before = xcb_no_operation(c).sequence;
    EXPECT_TRUE(windowing.hasCompositingManager());
    EXPECT_EQ(xcb_no_operation(c).sequence, before + 1) << "a request went out for the check";
    compositor.leave();
    ASSERT_TRUE(noticeCame());
    EXPECT_FALSE(windowing.hasCompositingManager());

    // A compositor whose connection closes leaves the selection without owner.
    xcb_connection_t* other = xcb_connect(desktop.displayName().toUtf8().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    // A selection is owned through a window, so the second client needs one; it is never mapped.
    // Closing that client destroys the window, and the server then leaves the selection without an
    // owner.
    const xcb_window_t owner = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, owner, desktop.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // 13 is the length of the name, as xcb takes no terminating null. The 0 before it lets the
    // server create the atom if it does not exist yet.
    X11Reply<xcb_intern_atom_reply_t> selection(
        xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, 13, "_NET_WM_CM_S0"), nullptr));
    ASSERT_TRUE(selection);
    xcb_set_selection_owner(other, owner, selection->atom, XCB_CURRENT_TIME);
    xcb_flush(other);
    ASSERT_TRUE(noticeCame());
    EXPECT_TRUE(windowing.hasCompositingManager());
    xcb_disconnect(other);
    ASSERT_TRUE(noticeCame());
    EXPECT_FALSE(windowing.hasCompositingManager()) << "the compositor's client went away";

    // Shows that the return value speaks only of the compositing selection: a property notice and
    // a null event both answer false.
    xcb_generic_event_t unrelated{};
    unrelated.response_type = XCB_PROPERTY_NOTIFY;
    EXPECT_FALSE(windowing.handleEvent(&unrelated));
    EXPECT_FALSE(windowing.handleEvent(nullptr));
}

// A window of `depth` bits (32: with the screen's ARGB visual), mapped, cleared to zero.
xcb_window_t mappedWindow(X11Desktop& desktop, uint8_t depth, QRect geometry) {
    xcb_connection_t* c = desktop.connection();
    // Stays at this value if the screen has no 32-bit visual, in which case the search below
    // simply runs out. For any depth other than 32 the depth and visual are the root's, so the
    // caller's 24 holds on a root of that depth.
    xcb_visualid_t visual = XCB_COPY_FROM_PARENT;
    if (depth == 32) {
        auto depths = xcb_screen_allowed_depths_iterator(xcb_setup_roots_iterator(xcb_get_setup(c)).data);
        for (; depths.rem > 0 && visual == XCB_COPY_FROM_PARENT; xcb_depth_next(&depths))
            if (depths.data->depth == 32 && xcb_depth_visuals_length(depths.data) > 0)
                visual = xcb_depth_visuals(depths.data)->visual_id;
    }
    const xcb_window_t window = xcb_generate_id(c);
    if (depth == 32) {
        const xcb_colormap_t colormap = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, desktop.root(), visual);
        // The order follows the bits of the mask: background, border, colormap. A window whose
        // depth differs from its parent's needs its own border pixel and colormap, since the
        // defaults come from the parent and the server would refuse the window.
        const uint32_t values[] = {0, 0, colormap};
        xcb_create_window(c, 32, window, desktop.root(), int16_t(geometry.x()), int16_t(geometry.y()),
                          uint16_t(geometry.width()), uint16_t(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          visual, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
    } else {
        const uint32_t values[] = {0};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, desktop.root(), int16_t(geometry.x()),
                          int16_t(geometry.y()), uint16_t(geometry.width()), uint16_t(geometry.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    }
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

// The window's pixels as the server holds them, alpha and all.
QImage windowPixels(xcb_connection_t* c, xcb_window_t window, QSize size) {
    // A failed or short reply gives a null image, which is why callers check the size. At 40 × 30,
    // four bytes a pixel, 4800 bytes are needed. The mask ~0u asks for every bit plane, so the
    // alpha byte comes along.
    X11Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(size.width()), uint16_t(size.height()), ~0u),
        nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < size.width() * size.height() * 4) return {};
    // This image only refers to the reply's memory, which is released on return; the copy owns its
    // pixels.
    return QImage(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

// The rows of a drawn picture reach a composited 32-bit window as they are, where they are told
// to go; nothing else of the window changes; a 24-bit window takes an opaque picture's colours;
// and every case the layer cannot serve is refused.
TEST(X11OverlayWindowing, PutsAPicturesRowsStraightOnComposited32And24BitWindows) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    xcb_connection_t* c = desktop.connection();
    StandInCompositor compositor(desktop);
    ASSERT_TRUE(compositor.isReady());
    compositor.take();
    const QSize size(40, 30);
    const xcb_window_t window = mappedWindow(desktop, 32, QRect(QPoint(20, 20), size));
    const xcb_window_t shallow = mappedWindow(desktop, 24, QRect(QPoint(100, 20), size));
    X11OverlayWindowing windowing(c, 0);
    ASSERT_TRUE(waitUntil([&] { return windowing.hasCompositingManager(); }));

    // Each pixel is translucent, with alpha from 60 to 216, and the colours vary along both axes.
    // A blend, a lost alpha or a shifted row would all show in the comparison.
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qPremultiply(qRgba(x * 6, y * 8, 100, 60 + 4 * x)));
    const QImage before = windowPixels(c, window, size);
    ASSERT_EQ(before.size(), size);

    // The area covers x 5 to 14 and y 10 to 17, but whole rows are sent: the expected image below
    // takes all 40 pixels of rows 10 to 17.
    ASSERT_TRUE(windowing.presentPixels(WId(window), picture, QRect(5, 10, 10, 8), QPoint(0, 0)));
    QImage expected = before;
    for (int y = 10; y < 18; ++y)
        std::memcpy(expected.scanLine(y), picture.constScanLine(y), size_t(size.width()) * 4);
    EXPECT_EQ(windowPixels(c, window, size), expected) << "the area's whole rows, and nothing else";

    // A smaller picture put lower and to the right, as a view inside its window.
    const QImage corner = picture.copy(0, 0, 12, 6);
    ASSERT_TRUE(windowing.presentPixels(WId(window), corner, corner.rect(), QPoint(20, 22)));
    // The small picture fills rows 22 to 27, clear of rows 10 to 17 from the first put, so both
    // can be checked in one image.
    const QImage shown = windowPixels(c, window, size);
    EXPECT_EQ(shown.copy(20, 22, 12, 6), corner);
    EXPECT_EQ(shown.copy(0, 10, 40, 8), expected.copy(0, 10, 40, 8)) << "the earlier rows stay";

    // A window without alpha (an opaque main window) takes an opaque picture's colours, with
    // a graphics context of its own depth; the 32-bit window still takes its puts after it.
    QImage opaque(size, QImage::Format_ARGB32_Premultiplied);
    // qRgb sets full alpha, for which the premultiplied and the plain colour are the same, so the
    // bytes can be compared directly.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) opaque.setPixel(x, y, qRgb(x * 6, y * 8, 200 - x));
    ASSERT_TRUE(windowing.presentPixels(WId(shallow), opaque, opaque.rect(), QPoint(0, 0)));
    const QImage shallowShown = windowPixels(c, shallow, size);
    ASSERT_EQ(shallowShown.size(), size);
    // Only the low 24 bits are compared, because the top byte of a 24-bit window's pixel carries
    // no meaning.
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((shallowShown.pixel(x, y) & 0xffffff) != (opaque.pixel(x, y) & 0xffffff)) ++wrong;
    EXPECT_EQ(wrong, 0) << "the colours reach the 24-bit window as they are";
    const QImage lower = picture.copy(0, 0, 6, 4);
    // A graphics context serves one depth only. Going back to the 32-bit window shows that the put
    // on the 24-bit one did not leave the layer with an unsuitable context.
    ASSERT_TRUE(windowing.presentPixels(WId(window), lower, lower.rect(), QPoint(2, 2)));
    EXPECT_EQ(windowPixels(c, window, size).copy(2, 2, 6, 4), lower) << "the 32-bit window after the 24-bit one";

    struct Refused {
        const char* what;
        WId window;
        QImage pixels;
    };
    // Each row fails for one reason: the window is 0, or the pixels are not premultiplied. The
    // last row holds a fully opaque picture, so it is the format that is refused and not the
    // values.
    const std::vector<Refused> refused{
        {"no window", 0, picture},
        {"unpremultiplied pixels", WId(window), picture.convertToFormat(QImage::Format_ARGB32)},
        {"unpremultiplied pixels on 24 bits", WId(shallow), opaque.convertToFormat(QImage::Format_ARGB32)},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(windowing.presentPixels(r.window, r.pixels, r.pixels.rect(), QPoint(0, 0))) << r.what;

    // The same window and picture format were accepted earlier; only the compositor's absence
    // changes the outcome. The put is retried because the layer may learn of the departure late.
    compositor.leave();
    EXPECT_TRUE(waitUntil([&] { return !windowing.presentPixels(WId(window), picture, picture.rect(), QPoint()); }))
        << "without a compositor an expose would show Qt's older copy: refused";
}

// A frame player's own connection, opened on its thread, puts the timeline's pictures on an
// opaque window as this layer does: the last frame's colours are what the window holds.
TEST(X11OverlayWindowing, APlayerThreadPutsItsFramesOnAWindowThroughAConnectionOfItsOwn) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    xcb_connection_t* c = desktop.connection();
    StandInCompositor compositor(desktop);
    ASSERT_TRUE(compositor.isReady());
    compositor.take();
    const QSize size(24, 16);
    // Larger than the pictures, so a put that strays from its place leaves a mark. Pictures of 24
    // × 16 at 10, 6 cover x 10 to 33 and y 6 to 21.
    const xcb_window_t window = mappedWindow(desktop, 24, QRect(QPoint(30, 30), QSize(60, 40)));
    FrameTimeline t;
    t.window = WId(window);
    t.at = QPoint(10, 6);
    for (const QColor colour : {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 210)}) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        t.pictures.push_back(picture);
    }
    // Each frame gives its time in seconds, the index of its picture and the area to put. The
    // three are due at 0, 10 and 20 ms, and the timeline ends at 30 ms.
    t.frames = {{0, 0, QRect(QPoint(0, 0), size)}, {0.01, 1, QRect(QPoint(0, 0), size)}, {0.02, 2, QRect(QPoint(0, 0), size)}};
    t.end = 0.03;
    ThreadFramePlayer player(x11FrameOutput(desktop.displayName().toUtf8()));
    ASSERT_TRUE(player.play(t, FramePlayer::Clock::now()));
    const auto shown = [&] { return windowPixels(c, window, QSize(60, 40)); };
    // A window without alpha: its colours alone count.
    const auto colour = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffffu; };
    // The sampled point, 22, 14, is the middle of the picture, and 0x1e3cd2 is the last colour,
    // 30, 60, 210. Two puts are enough for the count, so the test does not insist that all three
    // frames were shown.
    EXPECT_TRUE(waitUntil([&] { return player.framesPut() >= 2 && colour(shown(), 10 + 12, 6 + 8) == 0x1e3cd2u; }))
        << "the last frame's colour where the pictures go";
    // Stopped before the final reading, so the player is no longer at work while the pixels and
    // the refusals are examined.
    player.stop();
    EXPECT_EQ(player.refusals(), 0u);
    const QImage held = shown();
    ASSERT_EQ(held.size(), QSize(60, 40));
    int wrong = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inside = QRect(t.at, size).contains(x, y);
            // The picture's own coordinates are the window's less the offset: window pixel 10, 6
            // is picture pixel 0, 0.
            if (inside && colour(held, x, y) != colour(t.pictures[2], x - 10, y - 6)) ++wrong;
            // The window was cleared to zero when mapped, so any other colour outside the
            // rectangle was put there by the player.
            if (!inside && colour(held, x, y) != 0) ++outside;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0) << "nothing outside the pictures";
}

TEST(X11OverlayWindowing, OffX11ThereIsNoWindowLayer) {
    // The tests run on the offscreen platform.
    EXPECT_EQ(X11OverlayWindowing::fromQt(), nullptr);
}

TEST(X11OverlayWindowing, MovesAMappedWindowInOneRequest) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    xcb_connection_t* c = desktop.connection();
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, desktop.root(), 10, 10, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);
    // Asks the server where the window's origin lies on the root. The window has no border, so
    // this is its position. A failed query gives -1, -1, which does not match the target.
    const auto rootPosition = [&] {
        X11Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, desktop.root(), 0, 0), nullptr));
        return at ? QPoint(at->dst_x, at->dst_y) : QPoint(-1, -1);
    };
    X11OverlayWindowing windowing(c, 0);
    ASSERT_TRUE(windowing.moveWindow(WId(window), QPoint(120, 80)));
    EXPECT_TRUE(waitUntil([&] { return rootPosition() == QPoint(120, 80); }))
        << rootPosition().x() << ", " << rootPosition().y();
    EXPECT_FALSE(windowing.moveWindow(WId(0), QPoint(1, 1))) << "no window: nothing to move";
}

// Hands every event of the test's connection to the layer, as Qt's filter does in the program;
// true once one told of the compositing selection.
bool compositingNoticeCame(xcb_connection_t* c, X11OverlayWindowing& windowing) {
    return waitUntil([&] {
        bool told = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            told = windowing.handleEvent(event) || told;
            std::free(event);
        }
        return told;
    });
}

// Windows whose drawing the layer keeps are cut to it the moment the compositor goes and made
// whole the moment it comes back, with no call of their own, however fast it comes and goes; a
// window whose drawing is all of it is never cut, and a forgotten one is left alone.
TEST(X11OverlayWindowing, EveryKeptWindowTakesItsShapeAtOnceAsACompositorComesAndGoes) {
    X11Desktop desktop;
    START_DESKTOP(desktop, (X11Desktop::Parts{false, false}));
    xcb_connection_t* c = desktop.connection();
    StandInCompositor compositor(desktop);
    ASSERT_TRUE(compositor.isReady());
    X11OverlayWindowing windowing(c, 0);
    ASSERT_TRUE(windowing.followCompositingNotices());

    // Plain windows of the root's depth are enough here, since only their shapes are examined and
    // nothing is drawn in them.
    const xcb_window_t cat = mappedWindow(desktop, 24, QRect(10, 10, 100, 100));
    const xcb_window_t bubble = mappedWindow(desktop, 24, QRect(150, 10, 120, 80));
    const xcb_window_t whole = mappedWindow(desktop, 24, QRect(300, 10, 50, 50));
    const xcb_window_t forgotten = mappedWindow(desktop, 24, QRect(400, 10, 50, 50));
    const QRegion catDrawn = QRegion(20, 10, 60, 90);
    const QRegion bubbleDrawn = QRegion(10, 5, 100, 50) + QRegion(40, 55, 20, 20);
    // The click region and the drawing differ, so the expected cut also shows that the bounding
    // shape follows the drawing and not the region that takes clicks.
    windowing.setInputRegion(WId(cat), QRegion(30, 20, 40, 40), catDrawn);
    windowing.setDrawnRegion(WId(bubble), bubbleDrawn);
    // No region stands for a drawing that fills its window, which must stay unshaped with and
    // without a compositor.
    windowing.setDrawnRegion(WId(whole), std::nullopt);
    windowing.setDrawnRegion(WId(forgotten), QRegion(0, 0, 10, 10));
    // No compositor runs, so the window has already been cut to 10 × 10 by the call before.
    // Forgetting it leaves that cut in place, as the check after the burst relies on.
    windowing.forgetWindow(WId(forgotten));

    struct Expected {
        xcb_window_t window;
        QRegion cut;  // empty: not cut at all
    };
    const auto shapesAre = [&](bool compositing) {
        const Expected expected[] = {
            {cat, compositing ? QRegion() : catDrawn},
            {bubble, compositing ? QRegion() : bubbleDrawn},
            {whole, QRegion()},
        };
        for (const Expected& e : expected) {
            // An empty `cut` demands that the window has no shape at all, and a full-size shape
            // would not do. Otherwise the region must match exactly.
            if (e.cut.isEmpty() ? boundingShaped(desktop, e.window) : boundingShape(desktop, e.window) != e.cut)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(shapesAre(false)) << "no compositor: cut to their drawings";

    // Ten comings and goings within a second, each looked at as it is told.
    QElapsedTimer second;
    second.start();
    for (int i = 0; i < 10; ++i) {
        // Even turns bring the compositor and odd ones take it away, so the tenth turn, i = 9,
        // ends without one.
        const bool comes = i % 2 == 0;
        SCOPED_TRACE(comes ? "came" : "went");
        if (comes)
            compositor.take();
        else
            compositor.leave();
        ASSERT_TRUE(compositingNoticeCame(c, windowing));
        EXPECT_EQ(windowing.hasCompositingManager(), comes);
        // Read right after the notice was handled, without a further wait: the shape requests and
        // this query go over the same connection, and the server handles them in order.
        EXPECT_TRUE(shapesAre(comes));
    }
    // Polling once a second could not have followed ten changes in this time, so the bound shows
    // that the notices did the work.
    EXPECT_LT(second.elapsed(), 1000);
    // And ten more told in one burst: the last word stands.
    for (int i = 0; i < 10; ++i) {
        if (i % 2 == 0)
            compositor.take();
        else
            compositor.leave();
    }
    // The loop ends with a departure, so this extra arrival makes the final state differ from the
    // one before it.
    compositor.take();
    ASSERT_TRUE(compositingNoticeCame(c, windowing));
    // The rest of the burst, told by now.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The helper returns once a queue it drained held a notice, and that may be only the first of
    // the burst. The remaining events are handed over here before the final state is judged.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        windowing.handleEvent(event);
        std::free(event);
    }
    EXPECT_TRUE(windowing.hasCompositingManager());
    EXPECT_TRUE(shapesAre(true));
    // A kept window would be whole again now that a compositor runs. This one still has its early
    // cut, which shows that the layer no longer touches it.
    EXPECT_EQ(boundingShape(desktop, forgotten), QRegion(0, 0, 10, 10)) << "a forgotten window is left alone";
    compositor.leave();
    ASSERT_TRUE(compositingNoticeCame(c, windowing));
    EXPECT_TRUE(shapesAre(false));
}

}  // namespace

