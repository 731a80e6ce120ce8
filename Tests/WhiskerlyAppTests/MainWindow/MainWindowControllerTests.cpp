/*
 * Checks how the main window controller opens, hides and reopens its window when it is given fakes
 * for everything around it. Each test makes a controller over the fixture's harness, then drives
 * it through show(), closing and window states. The dashboard fake counts its holders, which shows
 * that a hold is taken once and given back only on a later turn of the event loop. The in-memory
 * defaults belong to the fixture and outlive a controller, so a second controller in the same test
 * reads the frame the first one stored.
 */
#include "MainWindow/MainWindowController.h"

#include "AppTestSupport.h"
#include "Desktop/FakeCatMenuModels.h"
#include "MainWindow/MainWindowRouter.h"
#include "Reminders/CoordinatorHarness.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class MainWindowControllerTest : public ::testing::Test {
protected:
    // Runs before any controller is made, because collaborators() copies the raw pointer out of
    // h.coordinator.
    void SetUp() override { h.build(); }
    // Replaces the controller of an earlier call, whose reference then dangles. The new one is
    // constructed before the assignment destroys the old one, so a test that needs the old one
    // gone first calls made.reset().
    MainWindowController& controller() {
        made = std::make_unique<MainWindowController>(collaborators());
        return *made;
    }
    // Lends the fixture's own objects as raw pointers; the fixture keeps ownership and so must
    // outlive the controller.
    MainWindowController::Collaborators collaborators() {
        MainWindowController::Collaborators c;
        c.coordinator = h.coordinator.get();
        c.dashboard = &dashboard;
        c.defaults = &defaults;
        c.models.store = &h.store;
        c.spotlightTimers = timers.factory();
        return c;
    }
    static QPoint primaryCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }
    // Centred on the primary screen, give or take the rounding of odd sizes and the frame.
    static bool centred(const QWidget* window) {
        // The distance is the sum of both offsets: 2 across and 2 down passes, 3 across and 2 down
        // does not.
        return (window->frameGeometry().center() - primaryCentre()).manhattanLength() <= 4;
    }

    CoordinatorHarness h;
    FakeCatMenuDashboard dashboard;
    InMemoryUserDefaults defaults;
    FakeTimers timers;
    // Declared last, so it is destroyed first, while the fakes it points to still exist.
    std::unique_ptr<MainWindowController> made;
};

TEST_F(MainWindowControllerTest, TheFirstShowOpensANormalWindowCentredAndHoldsTheDashboardOnce) {
    MainWindowController& c = controller();
    int refreshes = 0;
    c.refreshModels = [&] { ++refreshes; };
    c.show(AppPage::focus);
    QWidget* window = c.window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), QStringLiteral("qa.main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mewtide"));
    EXPECT_EQ(window->windowType(), Qt::Window) << "a normal window: framed, in the taskbar";
    // windowType() masks out the hint flags, so a frameless window could still report Qt::Window;
    // the hint needs its own check.
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(1100, 720));
    EXPECT_TRUE(centred(window)) << window->frameGeometry().center().x();
    EXPECT_EQ(window->minimumSize(), QSize(894, 620));
    EXPECT_EQ(window->maximumSize(), QSize(1270, 900));
    EXPECT_EQ(c.router().page(), AppPage::focus);
    EXPECT_EQ(dashboard.holders, 1);
    EXPECT_EQ(refreshes, 1);

    c.show(AppPage::settings, QStringLiteral("sounds"));
    EXPECT_EQ(dashboard.holders, 1) << "a second show takes no second hold";
    EXPECT_EQ(c.router().page(), AppPage::settings);
    EXPECT_EQ(c.router().spotlight(), QStringLiteral("sounds"));
    EXPECT_EQ(refreshes, 2) << "the models read everything again on every show";
}

TEST_F(MainWindowControllerTest, AMinimisedWindowIsRestoredAndKeepsItsHold) {
    MainWindowController& c = controller();
    c.show(AppPage::home);
    c.window()->setWindowState(Qt::WindowMinimized);
    // Delivers the state change, so the controller has had its chance to take it for a close.
    QApplication::processEvents();
    EXPECT_TRUE(c.holdsDashboard()) << "minimised is not closed";
    c.show(AppPage::home);
    EXPECT_FALSE(c.window()->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(dashboard.holders, 1);
}

TEST_F(MainWindowControllerTest, ClosingReleasesTheHoldOnTheNextTurnAndFreesThePage) {
    MainWindowController& c = controller();
    c.show(AppPage::about);
    ASSERT_TRUE(c.window()->hasContent());
    c.window()->close();
    EXPECT_FALSE(c.window()->hasContent()) << "the page and the cat go with the window";
    EXPECT_TRUE(c.holdsDashboard()) << "released on the next turn, not inside the close";
    ASSERT_TRUE(waitUntil([&] { return !c.holdsDashboard(); }));
    EXPECT_EQ(dashboard.holders, 0);
    EXPECT_TRUE(defaults.data(MainWindowController::frameKey)) << "the frame is written on hide";

    // Shown again before the turn came: the hold stays.
    c.show(AppPage::about);
    c.window()->close();
    c.show(AppPage::home);
    // Runs the release that the close left pending. The window is visible again by then, so the
    // release must do nothing.
    QApplication::processEvents();
    EXPECT_TRUE(c.holdsDashboard());
    EXPECT_EQ(dashboard.holders, 1);
    EXPECT_TRUE(c.window()->hasContent());
}

TEST_F(MainWindowControllerTest, ClosingLetsTheWindowsPixelsGoAndTheNextShowPaintsAFullStoreAgain) {
    MainWindowController& c = controller();
    c.show(AppPage::about);
    QWidget* window = c.window();
    ASSERT_TRUE(window->backingStore());
    // The store takes its size while painting, which happens through events, so the tests poll
    // this instead of checking it once.
    const auto painted = [window] { return window->backingStore()->size() == window->size(); };
    ASSERT_TRUE(waitUntil(painted));
    window->close();
    EXPECT_EQ(window->backingStore()->size(), QSize(1, 1)) << "a hidden window keeps no pixels";
    c.show(AppPage::home);
    EXPECT_TRUE(waitUntil(painted)) << "the first paint sizes the store to the window again";
}

TEST_F(MainWindowControllerTest, AClosedWindowTellsOnceItHasLetGoAndAnswersLaterWhetherItIsStillClosed) {
    MainWindowController& c = controller();
    // Keeps the functions the controller hands over, not their answers: the same closed[0] says
    // true after the close and false after the next show.
    std::vector<std::function<bool()>> closed;
    c.onClosed = [&](std::function<bool()> isClosed) { closed.push_back(std::move(isClosed)); };
    c.show(AppPage::home);
    c.window()->close();
    EXPECT_TRUE(closed.empty()) << "not inside the close";
    ASSERT_TRUE(waitUntil([&] { return !closed.empty(); }));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(closed[0]());
    c.show(AppPage::home);
    EXPECT_FALSE(closed[0]()) << "shown again since";
    c.window()->setWindowState(Qt::WindowMinimized);
    spin(20);
    EXPECT_EQ(closed.size(), 1u) << "minimised is not closed";
}

TEST_F(MainWindowControllerTest, ACoordinatorChangeRefreshesTheRemindersOnlyWhileTheWindowIsVisible) {
    h.changes = 0;  // the harness's own callback, installed before the controller
    MainWindowController& c = controller();
    int copies = 0;
    c.refreshFromCoordinator = [&] { ++copies; };
    ASSERT_TRUE(h.coordinator->onChange);
    // One call has to reach both callbacks. The window has not been shown yet, so changes goes to
    // 1 while copies stays at 0.
    h.coordinator->onChange();
    EXPECT_EQ(h.changes, 1) << "the earlier callback still runs";
    EXPECT_EQ(copies, 0) << "hidden: no refresh";
    c.show(AppPage::reminders);
    h.coordinator->onChange();
    EXPECT_EQ(h.changes, 2);
    EXPECT_EQ(copies, 1);
}

TEST_F(MainWindowControllerTest, ANewControllerRestoresTheStoredFrameAndIgnoresOneItCannotUse) {
    {
        MainWindowController& c = controller();
        c.show(AppPage::home);
        // Half of 960 by 660 is 480 by 330, which centres the frame. The size lies between the
        // window's minimum and maximum, so it is not clamped.
        c.window()->setGeometry(QRect(primaryCentre() - QPoint(480, 330), QSize(960, 660)));
        QApplication::processEvents();
        c.window()->close();
    }
    // Read back from the window and not assumed, since the platform may adjust the requested
    // geometry.
    const QRect saved = made->window()->geometry();
    made.reset();
    EXPECT_EQ(controller().window()->geometry(), saved) << "restored by the next controller";

    struct Case {
        const char* rule;
        QVariant stored;
    };
    const Case cases[] = {
        {"not bytes", QVariant(QStringLiteral("960x660"))},
        {"bytes that are no frame", QVariant(QByteArray("garbage"))},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.rule);
        // The old controller goes before the bad value is stored, so nothing it does on its way
        // out can overwrite that value.
        made.reset();
        defaults.set(MainWindowController::frameKey, bad.stored);
        MainWindowController& c = controller();
        EXPECT_EQ(c.window()->size(), QSize(1100, 720));
        EXPECT_TRUE(centred(c.window()));
    }
}

TEST_F(MainWindowControllerTest, AFrameOffEveryScreenGivesTheDefault) {
    {
        MainWindowController& c = controller();
        c.show(AppPage::home);
        c.window()->move(40000, 40000);
        // Stores the frame while the window is still open, without going through a close.
        c.saveFrame();
    }
    made.reset();
    MainWindowController& c = controller();
    EXPECT_TRUE(centred(c.window()));
}

}  // namespace
