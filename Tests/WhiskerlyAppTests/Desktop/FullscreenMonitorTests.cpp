/*
 * Checks how a monitor decides whether the active window fills the cat's screen, and when it
 * decides again. A fake watch supplies the windows, a fake geometry the screens, and hand-fired
 * timers the delayed re-checks. evaluate() goes by the window's own full-screen mark where the
 * watch offers marks, and otherwise compares the active process's listed windows with the screen.
 * The tables build a new monitor per row because a verdict can carry over between evaluations; the
 * later tests use the fixture's monitor for that very history.
 */
#include "Desktop/FullscreenMonitor.h"

#include "AppTestSupport.h"
#include "Platform/FakeScreenGeometry.h"
#include "Platform/FullScreenWatch.h"
#include "Reminders/FakeReminderParts.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

constexpr std::int64_t monitorOwnPID = 500;
constexpr std::int64_t videoPID = 900;

class FakeFullScreenWatch final : public FullScreenWatch {
public:
    // Selects the method: true makes the monitor go by the active window's own mark, false by the
    // window list.
    bool marks = true;
    std::optional<ActiveWindowReading> active;
    // An empty list was read and held nothing; nullopt stands for a list that could not be read.
    std::optional<std::vector<ListedWindow>> list = std::vector<ListedWindow>{};
    // Lets a test tell a re-check that did nothing from one that ran and reached the same verdict.
    int activeReads = 0;

    bool marksFullScreen() override { return marks; }
    std::optional<ActiveWindowReading> activeWindow() override {
        ++activeReads;
        return active;
    }
    std::optional<std::vector<ListedWindow>> windowList() override { return list; }
    void reportChange() { Q_EMIT changed(); }
};

// The primary 1920 x 1080 and a 1280 x 1024 screen to its right, top-aligned; the cat on the
// primary unless a test moves it.
struct FullscreenFixture : ::testing::Test {
    FakeFullScreenWatch watch;
    FakeScreenGeometry screens;
    FakeTimers timers;
    std::optional<Rect> catScreen = Rect(0, 0, 1920, 1080);
    std::vector<bool> heard;
    // Declared last so that it is destroyed first, while the watch, screens and timers it was
    // given still exist.
    std::unique_ptr<FullscreenMonitor> monitor;

    FullscreenFixture() {
        screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1},
                           {QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1}};
        // The cat's screen is passed as a function, so a test can change catScreen after
        // construction and the next evaluate() sees the new value.
        monitor = std::make_unique<FullscreenMonitor>(
            watch, screens, [this] { return catScreen; }, timers.factory(), monitorOwnPID);
        monitor->onChange = [this](bool state) { heard.push_back(state); };
    }
    // Index 0 is the 0.75 s re-check and 1 the 2.0 s one. The fixture's monitor asks for its
    // timers first, so these indexes hold even when a test makes more monitors.
    FakeTimer& recheck(std::size_t i) { return *timers.made.at(i).timer; }
};

TEST_F(FullscreenFixture, ByTheWindowsOwnState) {
    struct Case {
        const char* rule;
        std::optional<ActiveWindowReading> active;
        std::optional<Rect> catScreen;
        bool expected;
    };
    // Window corners are measured down from the primary's top left, the cat's rectangle up from
    // its bottom. The second screen is 1024 tall and top-aligned with one of 1080, so its bottom
    // lies at 1080 - 1024 = 56 while a window at its top has y 0. One point of slack is allowed on
    // the left: 1919 counts, 1918 does not. The right edge, 1920 + 1280 = 3200, is already
    // outside.
    const Case cases[] = {
        {"a full-screen window at the cat's screen's corner", ActiveWindowReading{videoPID, true, QPoint(0, 0)},
         Rect(0, 0, 1920, 1080), true},
        {"a window not marked full screen", ActiveWindowReading{videoPID, false, QPoint(0, 0)},
         Rect(0, 0, 1920, 1080), false},
        {"no active window", std::nullopt, Rect(0, 0, 1920, 1080), false},
        {"no cat screen", ActiveWindowReading{videoPID, true, QPoint(0, 0)}, std::nullopt, false},
        {"a full-screen window whose place is unknown", ActiveWindowReading{videoPID, true, std::nullopt},
         Rect(0, 0, 1920, 1080), true},
        {"full screen on the other display", ActiveWindowReading{videoPID, true, QPoint(1920, 0)},
         Rect(0, 0, 1920, 1080), false},
        {"on the cat's second display", ActiveWindowReading{videoPID, true, QPoint(1920, 0)},
         Rect(1920, 56, 1280, 1024), true},
        {"1 point above and left of the screen still counts", ActiveWindowReading{videoPID, true, QPoint(1919, -1)},
         Rect(1920, 56, 1280, 1024), true},
        {"2 points left does not", ActiveWindowReading{videoPID, true, QPoint(1918, 0)},
         Rect(1920, 56, 1280, 1024), false},
        {"exactly on the right edge does not", ActiveWindowReading{videoPID, true, QPoint(3200, 0)},
         Rect(1920, 56, 1280, 1024), false},
        {"a window without a process id is another's", ActiveWindowReading{std::nullopt, true, QPoint(0, 0)},
         Rect(0, 0, 1920, 1080), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        watch.active = c.active;
        catScreen = c.catScreen;
        FullscreenMonitor fresh(watch, screens, [this] { return catScreen; }, timers.factory(), monitorOwnPID);
        fresh.evaluate();
        EXPECT_EQ(fresh.isFullscreen(), c.expected);
        EXPECT_EQ(fresh.method(), FullscreenMonitor::Method::accessibility);
    }
}

TEST_F(FullscreenFixture, ByTheWindowList) {
    // The active window still matters: its process id picks which listed windows count, while its
    // own mark, false here, does not stop a true verdict.
    watch.marks = false;
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    struct Case {
        const char* rule;
        std::optional<std::vector<ListedWindow>> list;
        bool expected;
    };
    // The windows need not fill the screen between them: the wide one spans y 600 to 1080 and the
    // tall one 30 to 330, and the pair counts despite the gap. Their top at 30 is within the 45
    // allowed, while a window starting at 46 is not. The second field is the layer, with 0 as the
    // normal one.
    const Case cases[] = {
        {"the player's window covers the screen", std::vector<ListedWindow>{{videoPID, 0, QRect(0, 0, 1920, 1080)}},
         true},
        {"a wide window and a tall one together",
         std::vector<ListedWindow>{{videoPID, 0, QRect(0, 600, 1920, 480)}, {videoPID, 0, QRect(0, 30, 200, 300)}},
         true},
        {"below a 45-point top inset", std::vector<ListedWindow>{{videoPID, 0, QRect(0, 46, 1920, 1034)}}, false},
        {"another process covers it", std::vector<ListedWindow>{{777, 0, QRect(0, 0, 1920, 1080)}}, false},
        {"kept above is not a normal layer", std::vector<ListedWindow>{{videoPID, 3, QRect(0, 0, 1920, 1080)}},
         false},
        {"covering the other display only", std::vector<ListedWindow>{{videoPID, 0, QRect(1920, 0, 1280, 1024)}},
         false},
        {"the list cannot be read", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        watch.list = c.list;
        FullscreenMonitor fresh(watch, screens, [this] { return catScreen; }, timers.factory(), monitorOwnPID);
        fresh.evaluate();
        EXPECT_EQ(fresh.isFullscreen(), c.expected);
        EXPECT_EQ(fresh.method(), FullscreenMonitor::Method::windowList);
    }
}

TEST_F(FullscreenFixture, TheWindowListAtScaleTwo) {
    // 1920 x 1080 root pixels at twice the density: the cat's screen is 960 x 540 points.
    screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 960, 540), QRect(0, 0, 960, 540), 2}};
    catScreen = Rect(0, 0, 960, 540);
    watch.marks = false;
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    watch.list = std::vector<ListedWindow>{{videoPID, 0, QRect(0, 0, 1920, 1080)}};
    monitor->evaluate();
    EXPECT_TRUE(monitor->isFullscreen());
    // At scale 2, 1900 pixels are 950 points against a width of 960. Were the scale ignored, 1900
    // would exceed 960 and still count as covering, so this case is the one that proves the
    // conversion.
    watch.list = std::vector<ListedWindow>{{videoPID, 0, QRect(0, 0, 1900, 1080)}};
    monitor->evaluate();
    EXPECT_FALSE(monitor->isFullscreen()) << "20 pixels short are 10 points short";
}

// An active window with our own process id leaves the last verdict as it was, in both directions:
// true survives our unmarked window, and false survives our marked one.
TEST_F(FullscreenFixture, OurOwnWindowKeepsTheVerdict) {
    watch.active = ActiveWindowReading{videoPID, true, QPoint(0, 0)};
    monitor->evaluate();
    ASSERT_TRUE(monitor->isFullscreen());
    // The user opens our settings window while the video plays on.
    watch.active = ActiveWindowReading{monitorOwnPID, false, QPoint(300, 200)};
    monitor->evaluate();
    EXPECT_TRUE(monitor->isFullscreen());
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    monitor->evaluate();
    EXPECT_FALSE(monitor->isFullscreen());
    watch.active = ActiveWindowReading{monitorOwnPID, true, QPoint(0, 0)};
    monitor->evaluate();
    EXPECT_FALSE(monitor->isFullscreen()) << "not even our own full-screen window";
    // Five evaluations would be too many to hear: onChange is called when the verdict changes, not
    // when an evaluation merely keeps it.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(FullscreenFixture, OnlyTheLatestEvaluationsRechecksRun) {
    ASSERT_EQ(timers.made.size(), 2u);
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    monitor->evaluate();
    EXPECT_DOUBLE_EQ(recheck(0).interval, 0.75);
    EXPECT_DOUBLE_EQ(recheck(1).interval, 2.0);
    EXPECT_FALSE(recheck(0).repeats);
    // Copied because the second evaluate() arms the timers anew. Calling the copies later plays a
    // timeout of the first evaluation that arrives after it was superseded.
    const auto firstEarly = recheck(0).action;
    const auto firstLate = recheck(1).action;

    monitor->evaluate();
    watch.active = ActiveWindowReading{videoPID, true, QPoint(0, 0)};  // the window manager settles
    const int reads = watch.activeReads;
    firstEarly();
    firstLate();
    EXPECT_EQ(watch.activeReads, reads) << "the first evaluation's re-checks do nothing";
    EXPECT_FALSE(monitor->isFullscreen());

    ASSERT_TRUE(recheck(0).fire());
    EXPECT_TRUE(monitor->isFullscreen()) << "the second evaluation's re-check at 0.75 s";
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    // The 0.75 s re-check must leave this later one able to run, although it changed the verdict
    // in between.
    ASSERT_TRUE(recheck(1).fire());
    EXPECT_FALSE(monitor->isFullscreen()) << "and at 2.0 s";
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(FullscreenFixture, StopVoidsThePendingRechecks) {
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    monitor->start();
    // Kept so that it can be called after stop(), like a timeout already on its way. Checking that
    // the timers are inactive would not cover that.
    const auto pending = recheck(0).action;
    monitor->stop();
    EXPECT_FALSE(recheck(0).isActive());
    EXPECT_FALSE(recheck(1).isActive());
    watch.active = ActiveWindowReading{videoPID, true, QPoint(0, 0)};
    pending();
    EXPECT_FALSE(monitor->isFullscreen());

    // Stopped, it hears nothing either.
    watch.reportChange();
    screens.reportChange();
    // A screen change may arrive through the event loop rather than at once, so the loop gets time
    // to deliver one before the verdict is read.
    spin(30);
    EXPECT_FALSE(monitor->isFullscreen());
}

TEST_F(FullscreenFixture, StartEvaluatesAndFollowsTheWatchAndTheScreens) {
    watch.active = ActiveWindowReading{videoPID, true, QPoint(0, 0)};
    monitor->start();
    EXPECT_TRUE(monitor->isFullscreen()) << "the first evaluation happens in start()";
    watch.active = ActiveWindowReading{videoPID, false, QPoint(0, 0)};
    watch.reportChange();
    // The watch's signal has to be handled before reportChange() returns, while the screens'
    // change below may take a moment.
    EXPECT_FALSE(monitor->isFullscreen());
    watch.active = ActiveWindowReading{videoPID, true, QPoint(0, 0)};
    screens.reportChange();
    EXPECT_TRUE(waitUntil([&] { return monitor->isFullscreen(); })) << "a change of the screens re-evaluates";
}

}  // namespace
