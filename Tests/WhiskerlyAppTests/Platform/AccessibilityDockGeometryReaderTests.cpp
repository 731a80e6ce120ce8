/*
 * Checks how dock windows, screens and reserved space become one Dock rectangle per screen. The
 * reader takes window rectangles in root pixels from a source, assigns each to a screen, picks the
 * widest at the bottom and answers in that screen's own points; with no dock window it falls back
 * to the strip the visible frame leaves free. It keeps a reading for a short time and holds a
 * vanished Dock a little longer, so the tests drive a fixed clock. The last test reads real
 * windows from a private X server.
 */
#include "Platform/AccessibilityDockGeometryReader.h"

#include "Platform/FakeScreenGeometry.h"
#include "Platform/PrivateXvfb.h"
#include "Platform/X11DockWindowSource.h"

#include <gtest/gtest.h>

namespace whiskerly {
// Lets GoogleTest print a readable rectangle when a comparison fails. It is found by
// argument-dependent lookup, so it must stand in the namespace of DockGeometry.
inline void PrintTo(const DockGeometry& g, std::ostream* os) {
    *os << "{x " << g.x << ", y " << g.y << ", w " << g.width << ", h " << g.height << "}";
}
}  // namespace whiskerly

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class CountingDockSource final : public DockWindowSource {
public:
    // An empty list means that there are no dock windows; nullopt means that the windows couldn't
    // be listed. It starts as an empty list.
    std::optional<std::vector<DockWindowReading>> windows = std::vector<DockWindowReading>{};
    int readings = 0;
    std::optional<std::vector<DockWindowReading>> dockWindows() override {
        // Each call counts, so a test can tell a kept answer from a new reading.
        ++readings;
        return windows;
    }
};

// The primary 1920 x 1080 at Qt's origin and a 1280 x 1024 screen to its right, top-aligned.
const ScreenReading dockPrimary{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1};
const ScreenReading dockSecond{QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1};
const QString dockPrimaryID = QStringLiteral("screen-DP-1");
const QString dockSecondID = QStringLiteral("screen-HDMI-1");

// The clock, screens and source come before the reader that is built on them. Tests change them
// afterwards, and the reader sees the new values at its next reading.
struct DockReaderFixture : ::testing::Test {
    FixedClock clock{Date(1000)};
    FakeScreenGeometry screens;
    CountingDockSource source;
    AccessibilityDockGeometryReader reader{clock, screens, source};

    DockReaderFixture() { screens.current = {dockPrimary, dockSecond}; }
};

TEST_F(DockReaderFixture, EachScreenHasItsOwnDockInItsOwnCoordinates) {
    source.windows = std::vector<DockWindowReading>{
        // A 50 % panel with its strut on the primary, a plain dock on the second screen.
        {QRect(480, 1048, 960, 32), QRect(480, 1048, 960, 32)},
        {QRect(2020, 984, 600, 40), std::nullopt},
    };
    // The primary starts at 0, so its root position and its own position are the same, which alone
    // wouldn't prove any conversion.
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), (DockGeometry{480, 1048, 960, 32}));
    // The second screen starts at x 1920, so the dock at root x 2020 lies at 2020 - 1920 = 100 on
    // it.
    EXPECT_EQ(reader.currentDockGeometry(dockSecondID), (DockGeometry{100, 984, 600, 40}));
    EXPECT_EQ(reader.currentDockGeometry(QStringLiteral("screen-VGA-9")), std::nullopt);
    EXPECT_EQ(source.readings, 1) << "one reading serves every screen within 0.1 s";
}

TEST_F(DockReaderFixture, PicksTheWidestDockOnTheScreensBottomAndItsStrut) {
    struct Case {
        const char* rule;
        std::vector<DockWindowReading> windows;
        std::optional<DockGeometry> expected;
    };
    // The bottom of a dock is its y plus its height: 1038 + 40 = 1078 is 2 short of 1080 and
    // counts, 1037 + 40 = 1077 is 3 short and doesn't. In the last case the centre is 1700 + 600 /
    // 2 = 2000, past the primary's right edge at 1920, though part of the dock lies on the
    // primary.
    const Case cases[] = {
        {"the strut's strip is the frame, not the window",
         {{QRect(400, 1000, 1000, 80), QRect(400, 1040, 1000, 40)}},
         DockGeometry{400, 1040, 1000, 40}},
        {"the widest of two bottom docks",
         {{QRect(0, 1040, 300, 40), std::nullopt}, {QRect(600, 1030, 800, 50), std::nullopt}},
         DockGeometry{600, 1030, 800, 50}},
        {"a dock taller than wide is a side panel",
         {{QRect(0, 80, 60, 1000), std::nullopt}},
         std::nullopt},
        {"a bottom 2 points short of the screen's bottom still counts",
         {{QRect(500, 1038, 900, 40), std::nullopt}},
         DockGeometry{500, 1038, 900, 40}},
        {"a bottom 3 points short does not",
         {{QRect(500, 1037, 900, 40), std::nullopt}},
         std::nullopt},
        {"a top panel is no Dock",
         {{QRect(0, 0, 1920, 30), QRect(0, 0, 1920, 30)}},
         std::nullopt},
        {"a dock whose centre lies on the other screen belongs to it",
         {{QRect(1700, 1040, 600, 40), std::nullopt}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new clock, source and reader for each case: with a shared reader, a kept or held Dock
        // from the case before could answer for this one.
        FixedClock clock{Date(1000)};
        CountingDockSource source;
        source.windows = c.windows;
        AccessibilityDockGeometryReader reader(clock, screens, source);
        EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), c.expected);
    }
}

TEST_F(DockReaderFixture, WithoutADockWindowTheVisibleFramesBottomStripIsTheDock) {
    // The visible frame ends at 24 + 1020 = 1044, which leaves 1080 - 1044 = 36 below it. The 24
    // at the top must not count towards the Dock.
    screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 24, 1920, 1020), 1}, dockSecond};
    // Visible 24..1044: a 24-point top panel, and 36 points reserved at the bottom.
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), (DockGeometry{0, 1044, 1920, 36}));
    EXPECT_EQ(reader.currentDockGeometry(dockSecondID), std::nullopt) << "nothing reserved, no Dock";

    source.windows = std::nullopt;  // no window list at all: the strip still answers
    // Goes past the 0.1 s for which an answer is kept, so the missing window list is really met.
    clock.advance(0.2);
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), (DockGeometry{0, 1044, 1920, 36}));
}

TEST_F(DockReaderFixture, ScaleTwoMapsRootPixelsToPoints) {
    // 1920 x 1080 root pixels at twice the density: 960 x 540 points.
    screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 960, 540), QRect(0, 0, 960, 540), 2}};
    // Window rectangles are in root pixels and the answer is in points, so all four numbers are
    // halved: 480, 1016, 960, 64 become 240, 508, 480, 32.
    source.windows = std::vector<DockWindowReading>{{QRect(480, 1016, 960, 64), QRect(480, 1016, 960, 64)}};
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), (DockGeometry{240, 508, 480, 32}));
}

TEST_F(DockReaderFixture, AnswersAreKeptForATenthOfASecond) {
    source.windows = std::vector<DockWindowReading>{{QRect(480, 1048, 960, 32), std::nullopt}};
    EXPECT_TRUE(reader.currentDockGeometry(dockPrimaryID));
    clock.advance(0.05);
    // The dock is gone from the source, but 50 ms after the reading the kept answer still applies
    // and the source isn't asked.
    source.windows = std::vector<DockWindowReading>{};
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), (DockGeometry{480, 1048, 960, 32}));
    EXPECT_EQ(source.readings, 1);
    // Now 0.05 + 0.1 = 0.15 s after the first reading. The age counts from the reading, not from
    // the last question, or frequent questions would keep an old answer alive.
    clock.advance(0.1);
    reader.currentDockGeometry(dockPrimaryID);
    EXPECT_EQ(source.readings, 2) << "150 ms after the first reading the windows are read again";

    // A clock set back does not make an old answer fresh.
    clock.advance(-10);
    reader.currentDockGeometry(dockPrimaryID);
    EXPECT_EQ(source.readings, 3);
}

TEST_F(DockReaderFixture, AVanishedDockIsHeldForUpToOneSecond) {
    source.windows = std::vector<DockWindowReading>{{QRect(480, 1048, 960, 32), std::nullopt}};
    const DockGeometry dock{480, 1048, 960, 32};
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), dock);

    source.windows = std::vector<DockWindowReading>{};  // the panel restarts
    // Past the 0.1 s of the kept answer but within the hold, so the windows are read, none is
    // found, and the last Dock is still given.
    clock.advance(0.5);
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), dock);
    // 1.5 s after the dock was last seen, past the one-second hold. The held answer given at 0.5 s
    // must not start the second anew.
    clock.advance(1.0);
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), std::nullopt);
    // The hold was cleared: a later gap is not bridged by the old reading.
    clock.advance(0.2);
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), std::nullopt);
}

TEST(AccessibilityDockGeometryReader, ReadsTheDocksOfARealDisplay) {
    // A server of its own, so neither the windows nor the panels of the desktop running the tests
    // can get in. Where it can't be started the test is skipped.
    PrivateXvfb xvfb(QStringLiteral("3200x1080"));
    if (!xvfb.isRunning()) GTEST_SKIP() << xvfb.skipReason;
    TestWindowManager wm(xvfb.displayName());
    ASSERT_TRUE(wm.isConnected());

    // Two monitors on one root: the primary 1920 x 1080 at the left, 1280 x 1024 right of it.
    const auto dock = [&](const QRect& g) {
        const xcb_window_t w = wm.createWindow(g);
        wm.setAtoms(w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
        return w;
    };
    const xcb_window_t panel = dock(QRect(480, 1048, 960, 32));
    // The fourth value reserves 32 pixels at the bottom edge, 1080 - 1048. The last two are the
    // first and last pixel of that strip, both included: 480 + 960 - 1 = 1439.
    wm.setCardinals(panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 480, 1439});
    const xcb_window_t second = dock(QRect(2020, 984, 600, 40));
    const xcb_window_t gone = dock(QRect(0, 1000, 1920, 80));
    // The destroyed window stays in the client list below, as can happen when a window closes
    // between two reads. Its properties can no longer be fetched, and that must not cost the
    // reading of the other two.
    wm.destroyWindow(gone);
    wm.setWindows(wm.root(), "_NET_CLIENT_LIST", {gone, panel, second});

    // Opens the display by name, on its own, apart from the window manager that made the windows.
    X11DockWindowSource source(xvfb.displayName());
    FixedClock clock{Date(1000)};
    FakeScreenGeometry screens;
    screens.current = {dockPrimary, dockSecond};
    AccessibilityDockGeometryReader reader(clock, screens, source);
    // The answers match those of the first fixture test, which used the same rectangles, so the
    // real source delivers what the fake one assumes.
    EXPECT_EQ(reader.currentDockGeometry(dockPrimaryID), (DockGeometry{480, 1048, 960, 32}));
    EXPECT_EQ(reader.currentDockGeometry(dockSecondID), (DockGeometry{100, 984, 600, 40}));

    // The same root at scale 2: 1600 x 540 points.
    FakeScreenGeometry doubled;
    // The second screen keeps its origin at 1920 while its size is halved, so the origin is taken
    // off in root pixels before dividing: (2020 - 1920) / 2 = 50.
    doubled.current = {{QStringLiteral("DP-1"), QRect(0, 0, 960, 540), QRect(0, 0, 960, 540), 2},
                       {QStringLiteral("HDMI-1"), QRect(1920, 0, 640, 512), QRect(1920, 0, 640, 512), 2}};
    // A second reader on the same source: it has its own kept answers, so nothing worked out at
    // scale 1 is reused at scale 2.
    AccessibilityDockGeometryReader scaled(clock, doubled, source);
    EXPECT_EQ(scaled.currentDockGeometry(dockPrimaryID), (DockGeometry{240, 524, 480, 16}));
    EXPECT_EQ(scaled.currentDockGeometry(dockSecondID), (DockGeometry{50, 492, 300, 20}));
}

}  // namespace
