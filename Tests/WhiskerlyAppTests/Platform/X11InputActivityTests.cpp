/*
 * Checks the counting of key presses and pointer events, and the reporting of left clicks, against
 * a private X server. Input is injected through XTest on one connection and observed by the
 * activity object on its own. Each injection ends in a round trip, so the server has processed it;
 * the event loop then runs before the counts or signals are read. Counts are compared as
 * differences from an earlier reading.
 */
#include "Platform/X11InputActivity.h"

#include "AppTestSupport.h"
#include "Platform/PrivateXvfb.h"

#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QSignalSpy>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A throw-away X server and an XTest connection to it that injects input as a user would.
class XvfbWithXTest {
public:
    // Each early return leaves ready false, which the tests take as a reason to skip. A connection
    // in error is kept, since xcb requires it to be disconnected too.
    XvfbWithXTest() : server(QStringLiteral("640x480")) {
        if (!server.isRunning()) return;
        display = server.displayName();
        connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection)) return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        ready = true;
    }
    // The body runs before the members are destroyed, so the connection closes while the server is
    // still up.
    ~XvfbWithXTest() {
        if (connection) xcb_disconnect(connection);
    }

    void key(quint8 code) {
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        sync();
    }
    void button(quint8 button) {
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, root, 0, 0, 0);
        sync();
    }
    void moveTo(qint16 x, qint16 y) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
        sync();
    }
    // A round trip: the server has handled everything sent before.
    void sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    PrivateXvfb server;
    QByteArray display;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    bool ready = false;
};

TEST(X11InputActivity, CountsKeysButtonsAndThinnedMovesWhenAsked) {
    XvfbWithXTest x;
    if (!x.ready) GTEST_SKIP() << "Xvfb could not be started";
    X11InputActivity activity(x.display);
    activity.start();
    ASSERT_TRUE(activity.isAvailable()) << "Xvfb has XInput 2";
    const InputCounts start = activity.counts();

    // Three presses and three releases make six events, of which three may count.
    for (int i = 0; i < 3; ++i) x.key(38);
    spin(50);
    InputCounts now = activity.counts();
    EXPECT_EQ(now.keyPresses - start.keyPresses, 3u) << "presses count, releases do not";
    EXPECT_EQ(now.pointerEvents, start.pointerEvents);

    x.button(3);
    x.button(1);
    spin(50);
    const InputCounts afterButtons = activity.counts();
    EXPECT_EQ(afterButtons.pointerEvents - now.pointerEvents, 2u);
    EXPECT_EQ(afterButtons.keyPresses, now.keyPresses);

    // A burst of moves within a few milliseconds of event time counts once or twice, not 20 times.
    for (int i = 0; i < 20; ++i)
        xcb_test_fake_input(x.connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root, qint16(10 + i), 10, 0);
    x.sync();
    spin(50);
    const InputCounts afterBurst = activity.counts();
    // The difference is unsigned, so it stays right even if the counter wraps. The moves went out
    // without a round trip between them, which keeps their event times close together.
    const quint32 burst = afterBurst.pointerEvents - afterButtons.pointerEvents;
    EXPECT_GE(burst, 1u);
    EXPECT_LE(burst, 3u);

    // Moves far enough apart in time each count.
    for (int i = 0; i < 3; ++i) {
        spin(40);
        // The position differs each time, so each injection is a real motion: x is 200, 210, then
        // 220.
        x.moveTo(qint16(200 + 10 * i), 200);
    }
    spin(50);
    EXPECT_EQ(activity.counts().pointerEvents - afterBurst.pointerEvents, 3u);
}

TEST(X11InputActivity, LeftClicksElsewhereAreReportedWhereThePointerIs) {
    XvfbWithXTest x;
    if (!x.ready) GTEST_SKIP() << "Xvfb could not be started";
    // Covers 300 to 399 on both axes: the click at 120, 80 falls outside it and the one at 350,
    // 350 inside.
    const QRect ours(300, 300, 100, 100);
    X11InputActivity activity(x.display, [&](QPoint p) { return ours.contains(p); });
    activity.start();
    ASSERT_TRUE(activity.isAvailable());
    QSignalSpy clicks(&activity, &InputActivity::clickedElsewhere);

    x.moveTo(120, 80);
    x.button(3);
    x.button(2);
    // Nothing should arrive, so the loop gets a fixed time to deliver a wrong click before the
    // count is read.
    spin(150);
    EXPECT_EQ(clicks.size(), 0) << "only the left button counts";

    x.button(1);
    ASSERT_TRUE(waitUntil([&] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks.at(0).at(0).toPoint(), QPoint(120, 80));

    x.moveTo(350, 350);
    x.button(1);
    spin(150);
    EXPECT_EQ(clicks.size(), 1) << "a click on our own window is not another application's";
}

TEST(X11InputActivity, UnavailableWithoutADisplayOrInAWaylandSession) {
    {
        X11InputActivity activity(QByteArrayLiteral(":4711"));
        activity.start();
        EXPECT_FALSE(activity.isAvailable());
        EXPECT_EQ(activity.counts(), InputCounts{});
    }
    XvfbWithXTest x;
    if (!x.ready) GTEST_SKIP() << "Xvfb could not be started";
    const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
    // The X display itself works, so only this variable can make the activity unavailable. It has
    // to be set before start() and is restored right after, to keep it from other tests in the
    // process.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    X11InputActivity activity(x.display);
    activity.start();
    if (saved.isEmpty())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", saved);
    EXPECT_FALSE(activity.isAvailable());
    x.key(38);
    // The key reached the server, yet an unavailable activity must not count it.
    EXPECT_EQ(activity.counts().keyPresses, 0u);
}

}  // namespace
