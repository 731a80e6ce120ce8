/*
 * Checks the controller between a fake tray item on one side and the panel's model on the other.
 * State goes out as icon, tooltip and model values; clicks, keys and model callbacks come back as
 * changes to the store, the reminders or the dashboard. The controller owns the fake item, and the
 * fixture's item pointer is good for as long as that controller lives. Tests that change the store
 * or the reminders directly call refresh() or refreshIcon() before they look.
 */
#include "StatusItem/StatusPopoverController.h"

#include "AppTestSupport.h"
#include "StatusItem/StatusPanelHarness.h"
#include "StatusItem/StatusIcon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class StatusPopoverControllerTest : public StatusPanelFixture {};

TEST_F(StatusPopoverControllerTest, StartsHiddenWithThePawAndItsDescription) {
    StatusPopoverController& c = controller();
    EXPECT_FALSE(item->visible);
    EXPECT_EQ(item->toolTip, QStringLiteral("Mewtide"));
    EXPECT_FALSE(c.iconLook().state.ring);
    EXPECT_FALSE(c.iconLook().state.badged);
    EXPECT_EQ(c.popover(), nullptr) << "the panel is built at its first opening";
    remindNow();
    // Asked for outright, so the test need not wait for the controller to notice the reminder.
    c.refreshIcon();
    EXPECT_EQ(item->toolTip, QStringLiteral("Mewtide — reminder waiting"));
    EXPECT_TRUE(c.iconLook().state.badged);
}

TEST_F(StatusPopoverControllerTest, APhaseOfProgressRedrawsTheRingFortyEightTimes) {
    StatusPopoverController& c = controller();
    // Begins a phase at step 0, so that the count below starts from a ring already drawn.
    ring.set(FocusPhase::focus, false, 1500, 0);
    ASSERT_TRUE(c.focusRing());
    EXPECT_EQ(c.focusRing()->step, 0);
    const int before = c.iconRedraws();
    // 1500 updates over 48 steps are 31.25 updates for each step, so most of them leave the icon
    // alone. Dividing by 1500.0 keeps the fraction; whole numbers would give 0 until the last
    // update.
    for (int i = 1; i <= 1500; ++i) ring.set(FocusPhase::focus, false, 1500 - i, i / 1500.0);
    EXPECT_EQ(c.iconRedraws() - before, 48);
    EXPECT_EQ(c.focusRing()->step, 48);
    // Progress stays at its end, so the pause flag alone causes this redraw.
    ring.set(FocusPhase::focus, true, 0, 1);
    EXPECT_EQ(c.iconRedraws() - before, 49) << "a pause redraws once";
    EXPECT_EQ(item->toolTip, QStringLiteral("Mewtide, focus timer 100 percent, paused"));
    ring.set(FocusPhase::ready, false, 0, 1);
    EXPECT_FALSE(c.focusRing()) << "ready shows the paw whatever the progress";
    EXPECT_FALSE(c.iconLook().state.ring);
    ring.set(FocusPhase::shortBreak, false, 300, 0.5);
    EXPECT_TRUE(c.iconLook().state.ring->isBreak);
}

TEST_F(StatusPopoverControllerTest, EnergyPublishesOnlyWhatChanged) {
    StatusPopoverController& c = controller();
    StatusPanelViewModel& m = c.panelModel();
    QSignalSpy lines(&m, &StatusPanelViewModel::energyLineChanged);
    QSignalSpy causes(&m, &StatusPanelViewModel::energyCauseChanged);
    const EnergyDecision away{EnergyMode::saver, EnergyCause::away()};
    c.setEnergy(away);
    c.setEnergy(away);
    // The line and its cause have separate signals, because two causes can share a line or both
    // have none.
    EXPECT_EQ(lines.count(), 1) << "a repeat publishes nothing";
    EXPECT_EQ(causes.count(), 1);
    EXPECT_EQ(m.energyLine(), QStringLiteral("Napping"));
    c.setEnergy({EnergyMode::still, EnergyCause::screenLocked()});
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(m.energyLine(), std::nullopt);
    c.setEnergy({EnergyMode::still, EnergyCause::displaysAsleep()});
    EXPECT_EQ(lines.count(), 2) << "locked to asleep: no line either way";
    EXPECT_EQ(causes.count(), 3) << "but the cause changed";
    // The step from 15 to 14 percent changes the cause but not the line. Causes so far: away,
    // locked, asleep, 15, 14, which makes five.
    c.setEnergy({EnergyMode::saver, EnergyCause::lowBattery(15)});
    c.setEnergy({EnergyMode::saver, EnergyCause::lowBattery(14)});
    EXPECT_EQ(lines.count(), 3);
    EXPECT_EQ(causes.count(), 5) << "another percentage is another cause";
}

TEST_F(StatusPopoverControllerTest, TheSoundActionsWriteTheSettings) {
    StatusPopoverController& c = controller();
    StatusPanelViewModel& m = c.panelModel();
    store().update([](AppPreferences& p) {
        p.soundMuted = true;
        p.soundVolume = 0.3;
    });
    // The store was changed behind the controller's back; this carries the values into the model.
    c.refresh();
    ASSERT_TRUE(m.soundMuted());
    // No refresh() follows: the action has to write the settings and bring the model up to date by
    // itself.
    m.onSoundVolume(0.7);
    EXPECT_FALSE(store().preferences().soundMuted) << "the slider unmutes";
    EXPECT_DOUBLE_EQ(store().preferences().soundVolume, 0.7);
    EXPECT_FALSE(m.soundMuted());
    m.onToggleMute();
    EXPECT_TRUE(store().preferences().soundMuted);
    EXPECT_TRUE(m.soundMuted());
    m.onToggleMute();
    EXPECT_FALSE(store().preferences().soundMuted) << "twice is back where it was";
    EXPECT_FALSE(m.soundMuted());
}

TEST_F(StatusPopoverControllerTest, PauseOrResumeDecidesFromTheStateAtTheClick) {
    StatusPopoverController& c = controller();
    StatusPanelViewModel& m = c.panelModel();
    m.onPauseOrResume();
    EXPECT_TRUE(reminders.snapshot().pausedUntil);
    c.refresh();
    EXPECT_TRUE(m.content().isPaused);
    m.onPauseOrResume();
    EXPECT_FALSE(reminders.snapshot().pausedUntil);
    // The panel still says paused; the click pauses again because the pause is over.
    reminders.coordinator->pauseFor(1);
    c.refresh();
    // Ends the pause without a refresh, so that the model and the reminders disagree on purpose.
    reminders.coordinator->resume();
    ASSERT_TRUE(m.content().isPaused);
    // Had the click followed the model's stale flag, it would have resumed and left no pause at
    // all.
    m.onPauseOrResume();
    EXPECT_TRUE(reminders.snapshot().pausedUntil);
}

TEST_F(StatusPopoverControllerTest, TwentyOpeningsHoldTheDashboardOnlyWhileShown) {
    StatusPopoverController& c = controller();
    for (int i = 0; i < 20; ++i) {
        open();
        EXPECT_EQ(dashboard.holders, 1);
        EXPECT_TRUE(c.holdsDashboard());
        // Closes by key instead of closePanel(), so that a close begun by the popup must let go of
        // the dashboard too.
        QTest::keyClick(c.popover(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !c.isShown(); }));
    }
    EXPECT_EQ(dashboard.holders, 0);
    EXPECT_FALSE(c.holdsDashboard());
    // One for each opening: a close that was reported twice or missed would show here.
    EXPECT_EQ(c.panelModel().closeCount(), 20);
    EXPECT_EQ(c.popover()->objectName(), QStringLiteral("qa.panel"));
    EXPECT_TRUE(c.popover()->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(c.popover()->width(), StatusPanelView::panelWidth);
}

TEST_F(StatusPopoverControllerTest, ActivationsToggleInTurnAndNeverMakeTwoPanels) {
    StatusPopoverController& c = controller();
    item->activate();
    ASSERT_TRUE(waitUntil([&] { return c.isShown(); }));
    Popover* first = c.popover();
    item->activate();
    // Checked without a wait: the second activation has to hide the panel at once.
    EXPECT_FALSE(c.isShown());
    // From closed, five activations go open, closed, open, closed, open.
    for (int i = 0; i < 5; ++i) item->activate();
    EXPECT_TRUE(c.isShown()) << "an odd burst leaves it open";
    EXPECT_EQ(c.popover(), first);
    int popups = 0;
    // Hidden windows are in this list too, so a second panel left behind would be counted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("qa.panel")) ++popups;
    EXPECT_EQ(popups, 1);
    c.closePanel();
}

TEST_F(StatusPopoverControllerTest, TheAnchorIsTheIconsPlaceElseThePointer) {
    StatusPopoverController& c = controller();
    // The cases are placed relative to the real screen, so they hold wherever its origin lies.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint pointer(300, 200);
    struct Case {
        const char* rule;
        QRect icon;
        QRect anchor;
    };
    // Just the last case has an area on a screen and keeps the icon's own rectangle; the others
    // fall back to a single pixel at the pointer.
    const Case cases[] = {
        {"no place (a StatusNotifierItem)", QRect(), QRect(pointer, QSize(1, 1))},
        {"an empty place", QRect(40, 0, 0, 0), QRect(pointer, QSize(1, 1))},
        {"off every screen", QRect(screen.right() + 500, -900, 22, 22), QRect(pointer, QSize(1, 1))},
        {"docked (XEmbed)", QRect(screen.left() + 100, screen.top(), 22, 22), QRect(screen.left() + 100, screen.top(), 22, 22)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rule);
        item->place = k.icon;
        EXPECT_EQ(c.anchorFor(pointer), k.anchor);
    }
}

TEST_F(StatusPopoverControllerTest, APressOnTheIconWhileOpenOnlyCloses) {
    StatusPopoverController& c = controller();
    item->place = QRect(600, 0, 22, 22);
    open();
    // The icon covers x 600 to 621 and y 0 to 21, so this point is on it and the next is not. If
    // the press went on to the icon after closing the panel, its activation would open it again.
    EXPECT_TRUE(c.popover()->swallowsPress(QPointF(610, 10)));
    EXPECT_FALSE(c.popover()->swallowsPress(QPointF(100, 300)));
    c.closePanel();
}

TEST_F(StatusPopoverControllerTest, ThePulseFlashesThreeTimesAndEndsPlain) {
    StatusPopoverController& c = controller();
    std::vector<bool> seen;
    const int before = item->icons;
    c.pulseIcon();
    // The condition also does the recording: it runs again and again while waiting and notes the
    // highlight whenever it differs from the last one seen. Three flashes, each on and off, make
    // six icons.
    ASSERT_TRUE(waitUntil([&] {
        if (seen.empty() || seen.back() != c.iconLook().highlighted) seen.push_back(c.iconLook().highlighted);
        return item->icons - before == 6;
    }, 4000));
    EXPECT_FALSE(c.iconLook().highlighted);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 3);
}

TEST_F(StatusPopoverControllerTest, CallbacksReachTheApplicationAfterTheCloseAndUnsetOnesDoNothing) {
    StatusPopoverController& c = controller();
    QStringList calls;
    c.onOpenApp = [&] { calls << QStringLiteral("open app") + (c.isShown() ? " while shown" : ""); };
    c.onOpenPage = [&](AppPage page) { calls << QStringLiteral("page ") + toString(page); };
    open();
    // The wrapper is run on the spot. Had the panel still been up, the entry would read "open app
    // while shown".
    c.panelModel().closing([&] { c.panelModel().onOpenApp(); })();
    EXPECT_EQ(calls, QStringList{QStringLiteral("open app")});
    c.panelModel().onOpenPage(AppPage::focus);
    c.panelModel().onQuit();  // unset: nothing
    c.panelModel().onDoNow(ReminderKind::water);
    // Still the page entry, so neither the unset quit nor the reminder action reached the
    // application's handlers.
    EXPECT_EQ(calls.last(), QStringLiteral("page focus"));
    // Opening the panel may have logged calls of its own, so the last three are compared, in
    // order.
    EXPECT_EQ(dashboard.calls.mid(dashboard.calls.size() - 3),
              (QStringList{QStringLiteral("doNow water"), QStringLiteral("clearSuggestionCache"), QStringLiteral("refresh")}));
}

}  // namespace
