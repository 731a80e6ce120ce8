/*
 * Drives a real CatMenuController against fake screens, settings, focus and dashboard models.
 * Opening with show() holds the bubbles, starts the dashboard and builds a popup with a view in
 * it; close() hides the popup at once and leaves the release and the dashboard's stop to a later
 * event loop turn. That is why many tests call processEvents() between steps, and why the order of
 * those calls matters. The fakes and the fixture's lists write down what was called, so a test can
 * check both that a step ran and that it ran only once.
 */
#include "Desktop/CatMenuController.h"

#include "AppTestSupport.h"
#include "Desktop/CatMenuView.h"
#include "Desktop/FakeCatMenuModels.h"
#include "Desktop/FocusDial.h"
#include "Platform/FakeScreenGeometry.h"
#include "Theme/MenuRow.h"
#include "Theme/PillButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Writes down every key press it sees.
class CatMenuKeyRecorder final : public QObject {
public:
    QList<int> keys;

protected:
    // Returning false lets the event travel on, so a recorder watches without changing the
    // outcome.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// The cat's panel on one 1000 × 800 screen with a 30-point bar at the top; the menu's models.
class CatMenuControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second rectangle leaves out the top 30 points; the menu has to stay inside that one,
        // which ends at y = 30 + 770 = 800.
        screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1000, 800), QRect(0, 30, 1000, 770), 1}};
        settings.current.focus.enabled = true;
        settings.current.size = 140;
        anchor.setWindowFlags(Qt::FramelessWindowHint);
        anchor.setGeometry(400, 600, 140, 140);
        anchor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
        // Focus and the dashboard are passed by address and may be null; here both are present,
        // and CatMenuControllerDegraded covers the other case.
        menu = std::make_unique<CatMenuController>(settings, screens, &focus, &dashboard);
        menu->holdBubbles = [this] { log << QStringLiteral("hold"); };
        menu->releaseBubbles = [this] { log << QStringLiteral("release"); };
        menu->onAction = [this](CatContextAction a) { actions.push_back(a); };
        menu->canShowMainWindow = [] { return true; };
    }
    void TearDown() override {
        // The callbacks write into log and actions, which are declared after menu and so would be
        // destroyed before it. Resetting the menu here ends it while they still exist.
        menu.reset();
        // Runs whatever the menu left in the event queue now, so that it can't spill into the next
        // test.
        QCoreApplication::processEvents();
    }

    // Opens at a point in the cat's coordinates (bottom left, y up): Qt's (500, 600).
    void open(CatMenuController::HopDown hop = CatMenuController::HopDown::offered) {
        // The y axis is flipped against the screen height: 800 - 200 = 600 in Qt's coordinates.
        menu->show(Point{500, 200}, &anchor, hop);
        ASSERT_TRUE(menu->isShown());
        // Focus and key events are only dependable once the window system has shown the popup.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu->popup()));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // With no widget named, QTest picks the receiver itself, such as the focused child of the
    // active popup. The key therefore goes where a typed one would.
    void press(Qt::Key key) { QTest::keyClick(static_cast<QWidget*>(nullptr), key); }

    FakeScreenGeometry screens;
    FakeCatMenuSettings settings;
    FakeCatMenuFocus focus;
    FakeCatMenuDashboard dashboard;
    QWidget anchor;
    std::unique_ptr<CatMenuController> menu;
    // Holds only "hold" and "release", in the order they came; the focus and dashboard fakes keep
    // call lists of their own.
    QStringList log;
    std::vector<CatContextAction> actions;
};

TEST_F(CatMenuControllerTest, OpensAFramelessPopupAboveTheClick) {
    open();
    QWidget* popup = menu->popup();
    EXPECT_EQ(popup->objectName(), "qa.catMenu");
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(popup->width(), 250);
    // Bottom centre on the click point.
    EXPECT_EQ(popup->geometry().bottom() + 1, 600);
    // The popup is 250 wide, so centring it on x = 500 puts its left edge at 375.
    EXPECT_EQ(popup->x(), 500 - 125);
    // Comparing whole lists rather than looking for an entry also proves that opening does each of
    // these steps exactly once.
    EXPECT_EQ(log, QStringList{"hold"});
    EXPECT_EQ(focus.calls, QStringList{"refreshToday"});
    EXPECT_EQ(dashboard.calls, QStringList{"start"});
    EXPECT_EQ(menu->view()->parentWidget(), popup);
}

// Placement is a pure calculation, so it is tested without a window. Above the point is preferred;
// below is used when the top would leave the available area; the result is then kept inside that
// area.
TEST(CatMenuPlacement, BottomCentreOnThePointInsideTheScreen) {
    const QRect available(0, 30, 1000, 770);
    const QSize size(250, 300);
    struct Case {
        const char* rule;
        QPointF click;
        QRect expected;
    };
    // Worked through: a click at y = 600 gives a top of 600 - 300 = 300, which fits. At y = 200
    // the top would be -100, above 30, so the menu starts at 200 instead. At y = 330 the top is
    // exactly 30, which still counts as room. At y = 900 the top of 600 is pulled up to 800 - 300
    // = 500. Sideways, x = 40 gives -85, moved to 0, and x = 990 gives 865, moved to 1000 - 250 =
    // 750.
    const Case cases[] = {
        {"room above: the bottom centre on the point", {500, 600}, {375, 300, 250, 300}},
        {"no room above: below the point", {500, 200}, {375, 200, 250, 300}},
        {"near the left edge: kept inside", {40, 600}, {0, 300, 250, 300}},
        {"near the right edge: kept inside", {990, 600}, {750, 300, 250, 300}},
        {"exactly room above", {500, 330}, {375, 30, 250, 300}},
        {"a point under the screen's bottom: kept inside", {500, 900}, {375, 500, 250, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatMenuController::placement(c.click, size, available), c.expected);
    }
}

// A hidden anchor and a null one are both refused before any side effect, so there is nothing to
// undo afterwards.
TEST_F(CatMenuControllerTest, WithoutTheCatsWindowNothingOpensOrIsHeld) {
    anchor.hide();
    menu->show(Point{500, 200}, &anchor, CatMenuController::HopDown::offered);
    EXPECT_FALSE(menu->isShown());
    menu->show(Point{500, 200}, nullptr, CatMenuController::HopDown::offered);
    EXPECT_FALSE(menu->isShown());
    // Gives a wrongly queued closing step the chance to run and show up in the lists below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(dashboard.calls.isEmpty());
    EXPECT_TRUE(focus.calls.isEmpty());
}

TEST_F(CatMenuControllerTest, EscapeClosesAndNoOtherHandlerSeesIt) {
    CatMenuKeyRecorder app;
    // Qt calls the filter installed last first. Installing this one before open() means that a
    // filter added on opening would get the key ahead of it.
    qApp->installEventFilter(&app);
    open();
    QWidget* control = focused();
    ASSERT_NE(control, nullptr);
    // Makes sure that the second recorder sits on a control inside the menu; elsewhere it would
    // miss the key for the wrong reason.
    ASSERT_TRUE(menu->popup()->isAncestorOf(control));
    CatMenuKeyRecorder onControl;
    control->installEventFilter(&onControl);
    press(Qt::Key_Escape);
    qApp->removeEventFilter(&app);
    EXPECT_FALSE(menu->isShown());
    EXPECT_FALSE(app.keys.contains(Qt::Key_Escape));
    EXPECT_FALSE(onControl.keys.contains(Qt::Key_Escape));
}

// The counterpart of the Escape test: keys the menu has no use for must pass through, once each,
// and leave it open.
TEST_F(CatMenuControllerTest, AnotherKeyReachesTheFocusedControl) {
    open();
    QWidget* control = focused();
    ASSERT_NE(control, nullptr);
    CatMenuKeyRecorder onControl;
    control->installEventFilter(&onControl);
    press(Qt::Key_A);
    EXPECT_EQ(onControl.keys, QList<int>{Qt::Key_A});
    EXPECT_TRUE(menu->isShown());
}

TEST_F(CatMenuControllerTest, FocusStartsOnTheFirstControlAndTabReachesEveryEnabledOne) {
    settings.current.size = 200;  // "Bigger" is disabled
    // Without a suggestion there would be no card, and so no pill to reach.
    dashboard.currentSuggestion = catMenuSuggestion();
    open();
    CatMenuView* view = menu->view();
    ASSERT_NE(view, nullptr);
    QAbstractButton* link = nullptr;
    QAbstractButton* pill = view->findChild<PillButton*>();
    for (QAbstractButton* b : view->findChildren<QAbstractButton*>())
        if (b->accessibleName() == "Focus") link = b;
    ASSERT_NE(link, nullptr);
    ASSERT_NE(pill, nullptr);
    std::set<QWidget*> expected{link, view->dial(), pill, view->smallerButton()};
    for (MenuRow* row : view->findChildren<MenuRow*>()) expected.insert(row);
    // Link, dial, pill and smaller make four; Pet, Hop down, Hide Cat and Settings make the other
    // four.
    EXPECT_EQ(expected.size(), 8u) << "Focus, dial, pill, smaller and four rows";
    EXPECT_EQ(focused(), link) << "the first control has the focus";

    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Down}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Down");
        std::set<QWidget*> reached{focused()};
        // Twelve presses are more than the eight controls, so the focus must wrap round. The set
        // ignores repeats, and the Down pass may start wherever Tab stopped.
        for (int i = 0; i < 12; ++i) {
            press(key);
            reached.insert(focused());
        }
        // Equality works both ways: it fails for a control that is skipped and also when the focus
        // lands on anything else, or on nothing.
        EXPECT_EQ(reached, expected);
        EXPECT_FALSE(reached.contains(view->biggerButton()));
        EXPECT_TRUE(menu->isShown());
    }
    ASSERT_TRUE(view->focusRingRect().has_value()) << "the ring shows once the keyboard is used";
    // The ring's rectangle is in the view's coordinates, so the control's own must be mapped there
    // before comparing.
    const QRect target(focused()->mapTo(view, QPoint()), focused()->size());
    EXPECT_TRUE(view->focusRingRect()->contains(target));
}

TEST_F(CatMenuControllerTest, AClickOnAnotherOfOurWindowsClosesTheMenuAndActsThere) {
    QPushButton other(QStringLiteral("Other"));
    // Covers x from 20 to 139, well left of the popup, which starts at 375. The press is thus
    // outside the menu.
    other.setGeometry(20, 60, 120, 40);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    int clicked = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicked; });
    open();
    ASSERT_FALSE(menu->popup()->geometry().intersects(other.geometry()));
    // Through the window system, as a real click comes: the popup sees it first.
    QTest::mousePress(other.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_FALSE(menu->isShown());
    // The press is replayed on a later turn; the release follows it, as a person's would.
    QCoreApplication::processEvents();
    // A button reports a click only after both press and release. Released before the replayed
    // press arrived, it would report none.
    QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(clicked, 1) << "the click was replayed to the window under it";
}

TEST_F(CatMenuControllerTest, ReturnAndSpaceActivate) {
    open(CatMenuController::HopDown::hidden);
    CatMenuView* view = menu->view();
    MenuRow* hide = nullptr;
    for (MenuRow* row : view->findChildren<MenuRow*>())
        if (row->text() == "Hide Cat") hide = row;
    ASSERT_NE(hide, nullptr);
    hide->setFocus();
    press(Qt::Key_Return);
    EXPECT_FALSE(menu->isShown()) << "a command closes the menu first";
    EXPECT_EQ(actions, std::vector<CatContextAction>{CatContextAction::hideCat});

    // Lets the first menu finish closing, so that the second open starts from a settled state.
    QCoreApplication::processEvents();
    // From the smallest size two steps up are possible, 110 to 140 to 170, one for each key
    // tested.
    settings.current.size = 110;
    open(CatMenuController::HopDown::hidden);
    menu->view()->biggerButton()->setFocus();
    press(Qt::Key_Space);
    EXPECT_EQ(settings.current.size, 140) << "+ grows the cat";
    EXPECT_TRUE(menu->isShown()) << "the size buttons keep the menu open";
    press(Qt::Key_Return);
    EXPECT_EQ(settings.current.size, 170);
}

TEST_F(CatMenuControllerTest, ASizeButtonThatDisablesItselfLeavesTheFocusOnTheOtherOne) {
    struct Case {
        const char* rule;
        double from;
        bool bigger;
        Qt::Key key;
        double to;
    };
    const Case cases[] = {
        {"Space on - at the second size", 140, false, Qt::Key_Space, 110},
        {"Return on - at the second size", 140, false, Qt::Key_Return, 110},
        {"Space on + at the second largest size", 170, true, Qt::Key_Space, 200},
        {"Return on + at the second largest size", 170, true, Qt::Key_Return, 200},
    };
    // As plain as the menu comes: "Pet" follows "+" in the focus chain.
    settings.current.focus.enabled = false;
    // Leaves out the Settings row; with the focus timer off there is no focus row either.
    menu->canShowMainWindow = [] { return false; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        settings.current.size = c.from;
        // The cases share one fixture, so the counter and the action list start afresh for each.
        settings.updates = 0;
        actions.clear();
        open(CatMenuController::HopDown::hidden);
        CatMenuView* view = menu->view();
        QAbstractButton* pressed = c.bigger ? view->biggerButton() : view->smallerButton();
        QAbstractButton* other = c.bigger ? view->smallerButton() : view->biggerButton();
        pressed->setFocus();
        press(c.key);
        EXPECT_EQ(settings.current.size, c.to);
        // Qt hands the focus on when the focused widget is disabled. From "+" that would be "Pet",
        // where the next Space would pet the cat instead of changing the size.
        EXPECT_EQ(settings.updates, 1) << "the press that disabled the button does nothing more";
        EXPECT_FALSE(pressed->isEnabled());
        EXPECT_EQ(focused(), other) << "the focus stays in the size row";
        EXPECT_TRUE(menu->isShown());

        // The other button undoes the step: 140 went down to 110, and Space on "+" brings back
        // 140.
        press(Qt::Key_Space);
        EXPECT_EQ(settings.current.size, c.from) << "Space does what the focused button says";
        EXPECT_TRUE(actions.empty());
        EXPECT_TRUE(menu->isShown());
        menu->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(CatMenuControllerTest, TheClosingStepsRunOnTheNextTurnUnlessTheMenuReopened) {
    open();
    menu->close();
    EXPECT_EQ(log, QStringList{"hold"}) << "not at once";
    // Reopening before the queued steps have run must cancel them. Otherwise the bubbles would be
    // released and the dashboard stopped under an open menu.
    open();  // again, within the same turn
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"hold", "hold"})) << "a reopened menu replays no bubble";
    EXPECT_EQ(dashboard.calls, QStringList{"start"}) << "one dashboard use, kept";
    EXPECT_TRUE(menu->holdsDashboard());

    menu->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"hold", "hold", "release"}));
    EXPECT_EQ(dashboard.calls, (QStringList{"start", "stop"}));
    EXPECT_EQ(dashboard.holders, 0);
    EXPECT_FALSE(menu->holdsDashboard());
    // Polled because the view may outlive the turn in which the closing steps run.
    EXPECT_TRUE(waitUntil([&] { return menu->view() == nullptr; })) << "a closed menu keeps no view";
}

// Calling show() on an open menu replaces its view but must not count as a second dashboard use,
// or one close would leave a holder behind.
TEST_F(CatMenuControllerTest, AReopenCreatesAFreshViewAndOneDashboardUse) {
    open();
    QPointer<CatMenuView> first = menu->view();
    menu->show(Point{500, 200}, &anchor, CatMenuController::HopDown::hidden);
    EXPECT_TRUE(menu->isShown());
    EXPECT_NE(menu->view(), first.data());
    // Carries out pending deleteLater() calls, which processEvents() alone need not do. The
    // QPointer then turns null by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the old view is gone";
    EXPECT_EQ(dashboard.holders, 1);
}

TEST_F(CatMenuControllerTest, CardButtonsCloseAndAct) {
    dashboard.currentSuggestion = catMenuSuggestion(ReminderKind::stand);
    settings.current.focus.enabled = false;
    open();
    auto* pill = menu->view()->findChild<PillButton*>();
    ASSERT_NE(pill, nullptr);
    pill->click();
    EXPECT_FALSE(menu->isShown());
    // Checked before the event loop turns, so "stop" is not in the list yet.
    EXPECT_EQ(dashboard.calls, (QStringList{"start", "doNow stand", "clearSuggestionCache", "refresh"}));
    QCoreApplication::processEvents();

    dashboard.calls.clear();
    // The nudge card appears only with the focus timer on and no suggestion, so all three are
    // changed together.
    dashboard.currentSuggestion.reset();
    dashboard.nudge = QStringLiteral("Ready for a focus?");
    settings.current.focus.enabled = true;
    open();
    pill = menu->view()->findChild<PillButton*>();
    ASSERT_NE(pill, nullptr);
    ASSERT_EQ(pill->text(), "Start Focus");
    pill->click();
    EXPECT_FALSE(menu->isShown());
    // The list was not cleared in between: each open adds one refreshToday, even the first with
    // the focus timer off, and the pill adds the start.
    EXPECT_EQ(focus.calls, (QStringList{"refreshToday", "refreshToday", "start"}));
    EXPECT_TRUE(dashboard.calls.contains("focusNudgeTaken"));
}

TEST_F(CatMenuControllerTest, ATapOnTheDialInABreakSkipsItAndTheMenuStays) {
    focus.set(FocusPhase::shortBreak, false, 240);
    open();
    FocusDial* dial = menu->view()->dial();
    ASSERT_NE(dial, nullptr);
    QTest::mouseClick(dial, Qt::LeftButton, {}, QPoint(22, 22));
    EXPECT_TRUE(focus.calls.contains("skipBreak"));
    EXPECT_TRUE(menu->isShown());
    // The text changes in the view already on screen, so the menu follows the focus model without
    // being reopened.
    EXPECT_EQ(menu->view()->focusDetailLabel()->text(), "Ready when you are");
}

TEST_F(CatMenuControllerTest, SettingsIsLeftOutUntilTheMainWindowCanOpen) {
    // Calling an empty std::function throws, so the controller has to test for one before asking
    // it.
    menu->canShowMainWindow = nullptr;
    open();
    QStringList titles;
    for (MenuRow* row : menu->view()->findChildren<MenuRow*>()) titles << row->text();
    EXPECT_EQ(titles, (QStringList{"Pet", "Hop down", "Hide Cat"}));
}

// Null focus and dashboard models must be survived both on opening and in the delayed closing
// steps, which is why the test closes the menu and turns the event loop. No callbacks are set here
// either.
TEST(CatMenuControllerDegraded, OpensWithTheSettingsAlone) {
    FakeScreenGeometry screens;
    screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 800), 1}};
    FakeCatMenuSettings settings;
    QWidget anchor;
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    CatMenuController menu(settings, screens, nullptr, nullptr);
    menu.show(Point{300, 300}, &anchor, CatMenuController::HopDown::hidden);
    ASSERT_TRUE(menu.isShown());
    EXPECT_TRUE(menu.view()->shownCards().empty());
    EXPECT_EQ(menu.view()->dial(), nullptr);
    menu.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.holdsDashboard());
}

}  // namespace
