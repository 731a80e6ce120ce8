/*
 * Checks the full-screen watch against a private X server on which the test itself plays the
 * window manager. Windows are created and root and window properties are written through one
 * connection, and the watch reads them through its own. Direct questions are answered from the
 * server's present state, while the changed signal needs the event loop to run, so the tests wait
 * for it. The last test puts a monitor with fake screens and timers on top of the watch and
 * follows its verdict from property change to callback. A test is skipped where the private server
 * cannot run.
 */
#include "Platform/X11FullScreenWatch.h"

#include "AppTestSupport.h"
#include "Desktop/FullscreenMonitor.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/PrivateXvfb.h"
#include "Reminders/FakeReminderParts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The process id app() writes by default. It differs from the 1 handed to the monitor in the last
// test.
constexpr std::uint32_t watchOtherPID = 4242;
// The _NET_WM_DESKTOP value of a window that is on all desktops at once. A window with it is
// listed whichever desktop is current.
constexpr std::uint32_t watchAllDesktops = 0xFFFFFFFF;

// The order of the members matters: wm is declared after xvfb and so destroyed first, which ends
// its use of the display before the server goes.
struct WatchDesktop {
    PrivateXvfb xvfb;
    std::unique_ptr<TestWindowManager> wm;

    // Leaves wm null when the server does not run, so the tests ask xvfb.isRunning() first to
    // skip, and then treat a false from here as a failure.
    bool up() {
        if (!xvfb.isRunning()) return false;
        wm = std::make_unique<TestWindowManager>(xvfb.displayName());
        return wm->isConnected();
    }
    // Writes only a process id. A test that needs a state or a desktop adds it, and the absence of
    // both is itself a case the watch must handle.
    xcb_window_t app(const QRect& g, std::uint32_t pid = watchOtherPID) {
        const xcb_window_t w = wm->createWindow(g);
        wm->setCardinals(w, "_NET_WM_PID", {pid});
        return w;
    }
    // Both branches replace the whole _NET_SUPPORTED list; the one atom that differs is
    // _NET_WM_STATE_FULLSCREEN, on which marksFullScreen() turns.
    void supportFullScreen(bool on) {
        if (on)
            wm->setAtoms(wm->root(), "_NET_SUPPORTED",
                         {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"});
        else
            wm->setAtoms(wm->root(), "_NET_SUPPORTED", {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE"});
    }
    void activate(xcb_window_t w) { wm->setWindows(wm->root(), "_NET_ACTIVE_WINDOW", {w}); }
};

TEST(X11FullScreenWatch, NoDisplayAnswersNothing) {
    // No server is expected on this display number. The object must still be constructed, and
    // answer with false or nullopt.
    X11FullScreenWatch watch(QByteArrayLiteral(":4711"));
    EXPECT_FALSE(watch.isConnected());
    EXPECT_FALSE(watch.marksFullScreen());
    EXPECT_EQ(watch.activeWindow(), std::nullopt);
    EXPECT_EQ(watch.windowList(), std::nullopt);
}

TEST(X11FullScreenWatch, ReadsTheActiveWindowAndHearsItsChanges) {
    WatchDesktop desk;
    if (!desk.xvfb.isRunning()) GTEST_SKIP() << desk.xvfb.skipReason;
    ASSERT_TRUE(desk.up());
    TestWindowManager& wm = *desk.wm;
    desk.supportFullScreen(true);
    const xcb_window_t video = desk.app(QRect(0, 0, 1920, 1080));
    const xcb_window_t editor = desk.app(QRect(100, 50, 800, 600), 777);
    desk.activate(video);

    X11FullScreenWatch watch(desk.xvfb.displayName());
    ASSERT_TRUE(watch.isConnected());
    QSignalSpy changed(&watch, &FullScreenWatch::changed);
    EXPECT_TRUE(watch.marksFullScreen());
    // The window fills 1920 × 1080 but carries no state, so the reading says not full screen: size
    // plays no part in it.
    EXPECT_EQ(watch.activeWindow(), (ActiveWindowReading{watchOtherPID, false, QPoint(0, 0)}));
    EXPECT_EQ(watch.activeProcessID(), std::optional<std::int64_t>(watchOtherPID));

    // F11: only the active window's state changes.
    wm.setAtoms(video, "_NET_WM_STATE", {"_NET_WM_STATE_FULLSCREEN"});
    // The notice comes over the watch's connection and is delivered by the event loop, hence a
    // wait and not an immediate count.
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; })) << "the state change is heard";
    EXPECT_EQ(watch.activeWindow(), (ActiveWindowReading{watchOtherPID, true, QPoint(0, 0)}));

    changed.clear();
    desk.activate(editor);
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; })) << "another window became active";
    EXPECT_EQ(watch.activeWindow(), (ActiveWindowReading{777, false, QPoint(100, 50)}));

    // The window that is no longer active is no longer listened to.
    changed.clear();
    // Replacing the state with an empty list is still a property change on the server, so a watch
    // still listening to this window would signal.
    wm.setAtoms(video, "_NET_WM_STATE", {});
    // The absence of a signal cannot be waited for, so the loop runs for a fixed 150 ms before the
    // count is read.
    spin(150);
    EXPECT_EQ(changed.count(), 0);
    wm.setAtoms(editor, "_NET_WM_STATE", {"_NET_WM_STATE_MAXIMIZED_VERT"});
    EXPECT_TRUE(waitUntil([&] { return changed.count() > 0; }));

    changed.clear();
    wm.setCardinals(wm.root(), "_NET_CURRENT_DESKTOP", {1});
    EXPECT_TRUE(waitUntil([&] { return changed.count() > 0; })) << "a desktop switch is heard";

    desk.supportFullScreen(false);
    EXPECT_FALSE(watch.marksFullScreen());
}

TEST(X11FullScreenWatch, AnActiveWindowThatCannotBeReadSoundlyIsNone) {
    WatchDesktop desk;
    if (!desk.xvfb.isRunning()) GTEST_SKIP() << desk.xvfb.skipReason;
    ASSERT_TRUE(desk.up());
    TestWindowManager& wm = *desk.wm;
    X11FullScreenWatch watch(desk.xvfb.displayName());
    EXPECT_EQ(watch.activeWindow(), std::nullopt) << "no active window";

    const xcb_window_t w = desk.app(QRect(0, 0, 1920, 1080));
    desk.activate(w);
    // The type is right, but four bytes in 8-bit format are not one 32-bit value.
    wm.setBytes(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, QByteArray(4, '\1'));
    EXPECT_EQ(watch.activeWindow(), std::nullopt) << "a process id in the wrong format";
    wm.setCardinals(w, "_NET_WM_PID", {1, 2});
    EXPECT_EQ(watch.activeWindow(), std::nullopt) << "a process id of the wrong length";
    // The process id is made sound again first, so that the state alone can cause the next
    // refusal.
    wm.setCardinals(w, "_NET_WM_PID", {watchOtherPID});
    wm.setCardinals(w, "_NET_WM_STATE", {1});
    EXPECT_EQ(watch.activeWindow(), std::nullopt) << "a state of the wrong type";
    // Missing properties are treated differently from malformed ones: no state means not full
    // screen, and no process id gives an empty one.
    wm.deleteProperty(w, "_NET_WM_STATE");
    wm.deleteProperty(w, "_NET_WM_PID");
    EXPECT_EQ(watch.activeWindow(), (ActiveWindowReading{std::nullopt, false, QPoint(0, 0)}))
        << "a window without a process id is still read";
    wm.destroyWindow(w);
    EXPECT_EQ(watch.activeWindow(), std::nullopt) << "an active window that is gone";
}

TEST(X11FullScreenWatch, ListsTheWindowsOnTheCurrentDesktop) {
    WatchDesktop desk;
    if (!desk.xvfb.isRunning()) GTEST_SKIP() << desk.xvfb.skipReason;
    ASSERT_TRUE(desk.up());
    TestWindowManager& wm = *desk.wm;
    wm.setCardinals(wm.root(), "_NET_CURRENT_DESKTOP", {0});
    const xcb_window_t normal = desk.app(QRect(0, 0, 1920, 1080));
    wm.setCardinals(normal, "_NET_WM_DESKTOP", {0});
    // This window has no _NET_WM_DESKTOP and is still expected in the list, so a missing desktop
    // does not exclude it.
    const xcb_window_t above = desk.app(QRect(10, 10, 300, 200));
    wm.setAtoms(above, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE"});
    const xcb_window_t sticky = desk.app(QRect(20, 20, 100, 100), 99);
    wm.setCardinals(sticky, "_NET_WM_DESKTOP", {watchAllDesktops});
    const xcb_window_t hidden = desk.app(QRect(0, 0, 1920, 1080));
    wm.setAtoms(hidden, "_NET_WM_STATE", {"_NET_WM_STATE_HIDDEN"});
    const xcb_window_t elsewhere = desk.app(QRect(0, 0, 1920, 1080));
    wm.setCardinals(elsewhere, "_NET_WM_DESKTOP", {1});
    const xcb_window_t noPID = wm.createWindow(QRect(0, 0, 1920, 1080));
    const xcb_window_t badDesktop = desk.app(QRect(0, 0, 1920, 1080));
    // The value 0 would match the current desktop; only the atom type makes it unsound.
    wm.setValues(badDesktop, "_NET_WM_DESKTOP", XCB_ATOM_ATOM, {0});
    const xcb_window_t gone = desk.app(QRect(0, 0, 1920, 1080));
    wm.destroyWindow(gone);
    wm.setWindows(wm.root(), "_NET_CLIENT_LIST_STACKING",
                  {normal, above, sticky, hidden, elsewhere, noPID, badDesktop, gone});

    X11FullScreenWatch watch(desk.xvfb.displayName());
    // Three of the eight windows remain, in the order of the stacking list. The second field is 3
    // for the window marked above and 0 for the others. A window without a process id is left out
    // here, although activeWindow() accepts one.
    EXPECT_EQ(watch.windowList(), (std::vector<ListedWindow>{{watchOtherPID, 0, QRect(0, 0, 1920, 1080)},
                                                             {watchOtherPID, 3, QRect(10, 10, 300, 200)},
                                                             {99, 0, QRect(20, 20, 100, 100)}}));
    wm.deleteProperty(wm.root(), "_NET_CLIENT_LIST_STACKING");
    EXPECT_EQ(watch.windowList(), std::nullopt);
}

// The monitor over the real watch: the verdict by the window's own state and by the window list.
TEST(X11FullScreenWatch, TheMonitorSeesFullScreenByStateAndByTheWindowList) {
    WatchDesktop desk;
    if (!desk.xvfb.isRunning()) GTEST_SKIP() << desk.xvfb.skipReason;
    ASSERT_TRUE(desk.up());
    TestWindowManager& wm = *desk.wm;
    desk.supportFullScreen(true);
    const xcb_window_t video = desk.app(QRect(0, 0, 1920, 1080));
    wm.setWindows(wm.root(), "_NET_CLIENT_LIST_STACKING", {video});
    desk.activate(video);

    X11FullScreenWatch watch(desk.xvfb.displayName());
    FakeScreenGeometry screens;
    screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1}};
    FakeTimers timers;
    FullscreenMonitor monitor(watch, screens, [] { return std::optional<Rect>(Rect(0, 0, 1920, 1080)); },
                              timers.factory(), std::int64_t(1));
    std::vector<bool> heard;
    monitor.onChange = [&](bool state) { heard.push_back(state); };
    monitor.start();
    EXPECT_EQ(monitor.method(), FullscreenMonitor::Method::accessibility);
    // The window already covers the screen in the list as well, so a false here shows that the
    // list is not consulted while the state is supported.
    EXPECT_FALSE(monitor.isFullscreen()) << "a window filling the screen is not yet marked full screen";

    wm.setAtoms(video, "_NET_WM_STATE", {"_NET_WM_STATE_FULLSCREEN"});
    ASSERT_TRUE(waitUntil([&] { return monitor.isFullscreen(); })) << "the state change alone re-evaluates";
    wm.setAtoms(video, "_NET_WM_STATE", {});
    ASSERT_TRUE(waitUntil([&] { return !monitor.isFullscreen(); }));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // A window manager that does not mark full screen: the window list decides.
    desk.supportFullScreen(false);
    // The window is active already, so going through none and back produces real changes of the
    // active window for the monitor to act on. Its state is empty by now, which leaves its
    // covering rectangle as the ground for the verdict.
    desk.activate(XCB_WINDOW_NONE);
    desk.activate(video);
    ASSERT_TRUE(waitUntil([&] { return monitor.isFullscreen(); })) << "the covering window of the list";
    EXPECT_EQ(monitor.method(), FullscreenMonitor::Method::windowList);
    monitor.stop();
}

}  // namespace
