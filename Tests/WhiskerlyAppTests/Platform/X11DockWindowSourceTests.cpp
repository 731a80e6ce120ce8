#include "Platform/X11DockWindowSource.h"

#include "CatPacks/LogCapture.h"
#include "Platform/PrivateXvfb.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A dock window as a panel would make one.
xcb_window_t makeTestDock(TestWindowManager& wm, const QRect& geometry) {
    const xcb_window_t window = wm.createWindow(geometry);
    wm.setAtoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    return window;
}

// left, right, top, bottom, then the start and end of each.
std::vector<std::uint32_t> testBottomStrut(std::uint32_t height, std::uint32_t startX, std::uint32_t endX) {
    return {0, 0, 0, height, 0, 0, 0, 0, 0, 0, startX, endX};
}

TEST(X11DockWindowSource, NoDisplayIsNoReading) {
    X11DockWindowSource source(QByteArrayLiteral(":4711"));
    EXPECT_EQ(source.dockWindows(), std::nullopt);
    EXPECT_EQ(source.dockWindows(), std::nullopt);
}

TEST(X11DockWindowSource, ReadsTheDockWindowsOfTheClientListAndSkipsUnsoundOnes) {
    PrivateXvfb xvfb;
    if (!xvfb.isRunning()) GTEST_SKIP() << xvfb.skipReason;
    TestWindowManager wm(xvfb.displayName());
    ASSERT_TRUE(wm.isConnected());

    // A 50 % wide bottom panel reserving its strip, and a small dock without a strut.
    const xcb_window_t panel = makeTestDock(wm, QRect(480, 1048, 960, 32));
    wm.setCardinals(panel, "_NET_WM_STRUT_PARTIAL", testBottomStrut(32, 480, 1439));
    const xcb_window_t plain = makeTestDock(wm, QRect(0, 1000, 200, 80));
    // A dock that reserves nothing at the bottom (a top panel) has no bottom strip.
    const xcb_window_t topPanel = makeTestDock(wm, QRect(0, 0, 1920, 24));
    wm.setCardinals(topPanel, "_NET_WM_STRUT_PARTIAL", {0, 0, 24, 0, 0, 0, 0, 0, 0, 1919, 0, 0});

    const xcb_window_t normal = wm.createWindow(QRect(0, 0, 1920, 1080));
    wm.setAtoms(normal, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
    const xcb_window_t untyped = wm.createWindow(QRect(0, 1040, 1920, 40));
    const xcb_window_t typeAsCardinal = wm.createWindow(QRect(0, 1040, 1920, 40));
    wm.setCardinals(typeAsCardinal, "_NET_WM_WINDOW_TYPE", {wm.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    const xcb_window_t typeAsBytes = wm.createWindow(QRect(0, 1040, 1920, 40));
    wm.setBytes(typeAsBytes, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, QByteArray(4, '\1'));
    const xcb_window_t shortStrut = makeTestDock(wm, QRect(0, 1040, 1920, 40));
    wm.setCardinals(shortStrut, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, 40});
    const xcb_window_t strutAsAtoms = makeTestDock(wm, QRect(0, 1040, 1920, 40));
    wm.setValues(strutAsAtoms, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_ATOM, testBottomStrut(40, 0, 1919));
    const xcb_window_t strutTooTall = makeTestDock(wm, QRect(0, 1040, 1920, 40));
    wm.setCardinals(strutTooTall, "_NET_WM_STRUT_PARTIAL", testBottomStrut(1081, 0, 1919));
    const xcb_window_t strutTooWide = makeTestDock(wm, QRect(0, 1040, 1920, 40));
    wm.setCardinals(strutTooWide, "_NET_WM_STRUT_PARTIAL", testBottomStrut(40, 0, 1920));
    const xcb_window_t strutBackwards = makeTestDock(wm, QRect(0, 1040, 1920, 40));
    wm.setCardinals(strutBackwards, "_NET_WM_STRUT_PARTIAL", testBottomStrut(40, 900, 100));
    const xcb_window_t vanished = makeTestDock(wm, QRect(0, 1040, 1920, 40));
    wm.destroyWindow(vanished);

    wm.setWindows(wm.root(), "_NET_CLIENT_LIST",
                  {normal, panel, untyped, typeAsCardinal, typeAsBytes, vanished, shortStrut, strutAsAtoms,
                   strutTooTall, strutTooWide, strutBackwards, plain, topPanel});

    X11DockWindowSource source(xvfb.displayName());
    const std::vector<DockWindowReading> expected{
        {QRect(480, 1048, 960, 32), QRect(480, 1048, 960, 32)},
        {QRect(0, 1000, 200, 80), std::nullopt},
        {QRect(0, 0, 1920, 24), std::nullopt},
    };
    EXPECT_EQ(source.dockWindows(), expected);
    // The second reading asks for the windows it knows together with the list: the same answer.
    EXPECT_EQ(source.dockWindows(), expected);
    EXPECT_EQ(source.dockWindows(), expected) << "nothing changed: the kept reading";
    wm.setWindows(wm.root(), "_NET_ACTIVE_WINDOW", {normal});
    EXPECT_EQ(source.dockWindows(), expected) << "the root's other properties change nothing";

    // A kept reading still follows the docks: a move, a new strut, a dock no longer a dock.
    wm.moveWindow(panel, QRect(400, 1040, 1000, 40));
    auto moved = expected;
    moved[0] = {QRect(400, 1040, 1000, 40), QRect(480, 1048, 960, 32)};
    EXPECT_EQ(source.dockWindows(), moved);
    wm.setCardinals(panel, "_NET_WM_STRUT_PARTIAL", testBottomStrut(40, 400, 1399));
    moved[0].bottomStrut = QRect(400, 1040, 1000, 40);
    EXPECT_EQ(source.dockWindows(), moved);
    EXPECT_EQ(source.dockWindows(), moved);
    wm.setAtoms(plain, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
    EXPECT_EQ(source.dockWindows(), (std::vector<DockWindowReading>{moved[0], moved[2]}));
    wm.setAtoms(plain, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    wm.moveWindow(panel, QRect(480, 1048, 960, 32));
    wm.setCardinals(panel, "_NET_WM_STRUT_PARTIAL", testBottomStrut(32, 480, 1439));
    EXPECT_EQ(source.dockWindows(), expected);

    // A window that goes between two readings is skipped; one that is new is read.
    wm.destroyWindow(plain);
    const xcb_window_t added = makeTestDock(wm, QRect(100, 1030, 500, 50));
    wm.setCardinals(added, "_NET_WM_STRUT_PARTIAL", testBottomStrut(50, 100, 599));
    wm.setWindows(wm.root(), "_NET_CLIENT_LIST", {panel, plain, added, topPanel});
    EXPECT_EQ(source.dockWindows(), (std::vector<DockWindowReading>{
                                        {QRect(480, 1048, 960, 32), QRect(480, 1048, 960, 32)},
                                        {QRect(100, 1030, 500, 50), QRect(100, 1030, 500, 50)},
                                        {QRect(0, 0, 1920, 24), std::nullopt},
                                    }));

    // No window manager: no list, no reading.
    wm.deleteProperty(wm.root(), "_NET_CLIENT_LIST");
    EXPECT_EQ(source.dockWindows(), std::nullopt);
    wm.setValues(wm.root(), "_NET_CLIENT_LIST", XCB_ATOM_CARDINAL, {panel});
    EXPECT_EQ(source.dockWindows(), std::nullopt) << "a list of another type is no list";
}

// A window that leaves the client list and is destroyed, as a bubble of ours does when it
// closes, is not asked about again: no query of the server fails for it.
TEST(X11DockWindowSource, AWindowThatLeftTheListIsNotAskedForAgain) {
    PrivateXvfb xvfb;
    if (!xvfb.isRunning()) GTEST_SKIP() << xvfb.skipReason;
    TestWindowManager wm(xvfb.displayName());
    ASSERT_TRUE(wm.isConnected());
    const xcb_window_t panel = makeTestDock(wm, QRect(480, 1048, 960, 32));
    const xcb_window_t bubble = wm.createWindow(QRect(100, 700, 260, 228));
    wm.setWindows(wm.root(), "_NET_CLIENT_LIST", {panel, bubble});
    X11DockWindowSource source(xvfb.displayName());
    const std::vector<DockWindowReading> docks{{QRect(480, 1048, 960, 32), std::nullopt}};
    ASSERT_EQ(source.dockWindows(), docks);

    QLoggingCategory::setFilterRules(QStringLiteral("Whiskerly.display.debug=true"));
    LogCapture log;
    wm.setWindows(wm.root(), "_NET_CLIENT_LIST", {panel});
    wm.destroyWindow(bubble);
    EXPECT_EQ(source.dockWindows(), docks);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(log.contains(QStringLiteral("X query failed"))) << log.lines().join(u'\n').toStdString();
}

}  // namespace

