/*
 * Runs a fully launched AppDelegate with its cat on fake window layers and checks who may speak
 * when: reminders, pet lines, self-check notices, wrap-ups and suggestions, and how the cat's menu
 * and a hidden cat hold them back. Each test launches from speechEnvironment(), waits in
 * outAndReady(), then calls the hooks that the cat's panel and the reminder coordinator expose,
 * and quits with applicationWillTerminate(). Much of the effect arrives through the event loop, so
 * such expectations poll with waitUntil, while those read at once demand that the effect is there
 * when the call returns.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/CatInteractions.h"
#include "App/FakeDesktopLayers.h"
#include "App/UserNotice.h"
#include "AppTestSupport.h"
#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Bubbles/SuggestionBubblePresenter.h"
#include "Bubbles/UnaskedBubbleRules.h"
#include "Bubbles/WrapUpPresenter.h"
#include "Desktop/CatController.h"
#include "Desktop/CatMenuController.h"
#include "Desktop/CatMenuView.h"
#include "Desktop/OutOfTheWayController.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root with its desktop cat on fake window-system layers, out and ready.
class AppDelegateSpeechTest : public AppDelegateSuite<AppDelegateSpeechTest> {
protected:
    // Keeps the suite's private bus and temporary folders and replaces only the desktop layers and
    // the power source. Each call of the lambda makes a new SetPowerSource and gives it to the
    // caller.
    AppDelegate::Environment speechEnvironment() {
        auto env = environment();
        env.desktopLayers = desktop.factory();
        env.powerSource = [] { return std::make_unique<SetPowerSource>(); };
        return env;
    }
    // Needs both conditions, because a finished launch and a panel on screen are separate events.
    // The result is that of the wait, so callers assert it: after a false the cat might not be
    // there, or its bubbles might still be held.
    static bool outAndReady(AppDelegate& delegate) {
        return waitUntil([&] {
            return delegate.launchReadiness().isReady() && delegate.catController()->isPanelShown();
        });
    }
    // A stand reminder in the bubble the coordinator was given.
    static void showStandReminder(AppDelegate& delegate) {
        // Goes straight to the bubble instead of through the coordinator's schedule, so no clock
        // has to move. Each call makes a new occurrence id.
        delegate.reminderBubble()->show(ReminderOccurrence{QUuid::createUuid(), ReminderKind::stand},
                                        QStringLiteral("Time to stand up for a moment."), 5);
    }
    // Looks through Qt's own list of windows rather than asking a controller. That list includes
    // hidden windows, hence the visibility check. The pointers are borrowed and should not be kept
    // across a run of the event loop.
    static std::vector<QWidget*> bubbleWindows() {
        std::vector<QWidget*> found;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == AnchoredBubblePanel::objectName && window->isVisible()) found.push_back(window);
        return found;
    }
    // A member of the fixture, so it outlives the delegate, which is a local of the test body.
    FakeDesktop desktop;
};

TEST_F(AppDelegateSpeechTest, RemindersShowInABubbleAtTheCatAndASkipMakesTheCatSadOnce) {
    AppDelegate delegate(speechEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(outAndReady(delegate));
    ASSERT_NE(delegate.reminderBubble(), nullptr);
    EXPECT_TRUE(delegate.reminderBubble()->onAction) << "the coordinator answers through this bubble";
    EXPECT_FALSE(delegate.bubbleStage()->isHeld()) << "launch readiness lets the bubbles out";

    showStandReminder(delegate);
    // Asks the controller and Qt's window list together, so a bubble that is merely recorded as
    // shown, with no visible window, does not pass.
    ASSERT_TRUE(waitUntil([&] { return delegate.reminderBubble()->isOnScreen() && !bubbleWindows().empty(); }));
    // Spells the name out instead of using AnchoredBubblePanel::objectName: a changed constant
    // would still satisfy bubbleWindows() but fails here.
    EXPECT_EQ(delegate.reminderBubble()->panel()->window()->objectName(), QStringLiteral("qa.bubble"));
    EXPECT_EQ(delegate.reminderBubble()->panel()->anchor(), &delegate.overlayController()->panel())
        << "it hangs from the cat's window";
    EXPECT_FALSE(UnaskedBubbleRules::wrapUpMayShow(delegate.speakingState()));

    // The coordinator shows its bubble itself unless the cat's menu is open; then the showing
    // waits for the menu to close.
    ReminderBubble& forReminders = delegate.remindersBubble();
    int retries = 0;
    // The result tells the caller what to do: false means show now, and the callable is dropped;
    // true means the callable was taken and will run later.
    EXPECT_FALSE(forReminders.deferWhileMenuOpen([&] { ++retries; }));
    EXPECT_EQ(retries, 0) << "a closed menu defers nothing and runs nothing";
    delegate.bubbleGate()->menuOpened();
    EXPECT_TRUE(forReminders.deferWhileMenuOpen([&] { ++retries; }));
    EXPECT_EQ(retries, 0);
    delegate.bubbleGate()->menuClosed();
    // Polled, so the retry may run after menuClosed() has returned. Two callables were handed over
    // but just the second was taken, so the count goes from 0 to 1; had the first been kept as
    // well, it would head for 2.
    EXPECT_TRUE(waitUntil([&] { return retries == 1; }));

    // The menu does not open over it.
    delegate.catInteractions()->showCatMenu(Point{500, 300}, &delegate.overlayController()->panel());
    // The stand reminder is still on screen, as it is dismissed only on the next line, so the
    // request is refused before a menu exists.
    EXPECT_EQ(delegate.catMenu(), nullptr);
    delegate.reminderBubble()->dismiss();

    // A skip makes the cat sad; a snooze right after does not, nor does another skip.
    ASSERT_TRUE(delegate.reminderCoordinator()->onSkipped);
    // Fires the coordinator's hook directly, so no real reminder has to come due and be skipped.
    delegate.reminderCoordinator()->onSkipped();
    ASSERT_TRUE(delegate.catInteractions()->lastSadAt().has_value()) << "the engine took the sad pose";
    // A copy of the time, so that a second sad pose would show up below as a different value.
    const Date firstSad = *delegate.catInteractions()->lastSadAt();
    // lastSadAt() is set by the time the hook returns, but the overlay may take up the pose later,
    // hence the wait here and not above.
    EXPECT_TRUE(waitUntil([&] { return delegate.overlayController()->lastState() == CatState::sad; }, 1500));
    delegate.reminderCoordinator()->onSnoozed();
    delegate.reminderCoordinator()->onSkipped();
    EXPECT_EQ(delegate.catInteractions()->lastSadAt(), firstSad) << "within 30 minutes the cat is not sad again";
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateSpeechTest, WithoutFeelingsASkipLeavesTheCatAsItIs) {
    AppDelegate delegate(speechEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(outAndReady(delegate));
    // Changed after launch, so the skip has to go by the preference as it stands now and not by
    // one read at launch.
    delegate.settingsStore()->update([](AppPreferences& p) { p.showFeelings = false; });
    delegate.reminderCoordinator()->onSkipped();
    EXPECT_FALSE(delegate.catInteractions()->lastSadAt().has_value());
    // That something does not happen cannot be polled: waitUntil would succeed at once, as the cat
    // is not sad to begin with. The 300 ms give a late pose time to appear.
    QTest::qWait(300);
    EXPECT_NE(delegate.overlayController()->lastState(), CatState::sad);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateSpeechTest, ABurstOfClicksOnTheCatPetsOnceWithAPetBubbleAndARightClickOpensTheMenu) {
    AppDelegate delegate(speechEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(outAndReady(delegate));
    delegate.settingsStore()->update([](AppPreferences& p) { p.petSound = false; });
    OverlayPanelController& panel = *delegate.overlayController();
    ASSERT_TRUE(panel.onClick);
    // No event loop runs between the three calls, so they fall into one burst. For the same reason
    // no timer can have fired when petTimes() is read on the next line.
    for (int i = 0; i < 3; ++i) panel.onClick();
    EXPECT_TRUE(delegate.catInteractions()->petTimes().empty()) << "the debouncer waits 0.35 s after the last click";
    ASSERT_TRUE(waitUntil([&] { return !delegate.catInteractions()->petTimes().empty(); }, 2000));
    // Outlasts the debouncer's 0.35 s, so a second pet from the same burst would have been counted
    // before the size is checked.
    QTest::qWait(500);
    EXPECT_EQ(delegate.catInteractions()->petTimes().size(), 1u) << "three clicks, one pet";
    ASSERT_TRUE(waitUntil([&] { return delegate.petBubble()->panel() != nullptr; }))
        << "the first pet speaks a line above the cat";
    EXPECT_EQ(delegate.petBubble()->panel()->anchor(), &panel.panel());

    // A right click: the pet bubble goes and the menu opens, holding the other bubbles.
    ASSERT_TRUE(panel.onShowCatMenu);
    // The point is given relative to the panel's frame, so the test does not depend on where the
    // fake desktop puts the cat.
    panel.onShowCatMenu(Point{panel.frame().origin.x + 20, panel.frame().origin.y + 60}, &panel.panel());
    ASSERT_NE(delegate.catMenu(), nullptr);
    EXPECT_TRUE(delegate.catMenu()->isShown());
    EXPECT_EQ(delegate.catMenu()->popup()->objectName(), QStringLiteral("qa.catMenu"));
    // Read without waiting: the pet bubble has to be gone by the time onShowCatMenu returns. The
    // gate's closing further down is polled instead.
    EXPECT_EQ(delegate.petBubble()->panel(), nullptr);
    EXPECT_TRUE(delegate.bubbleGate()->isMenuOpen());
    delegate.catMenu()->close();
    EXPECT_TRUE(waitUntil([&] { return !delegate.bubbleGate()->isMenuOpen(); }));

    // A menu action reaches the cat.
    ASSERT_TRUE(panel.onContextMenuAction);
    panel.onContextMenuAction(CatContextAction::hideCat);
    // Checks the user's wish, which is recorded at once. A test that needs the cat to be really
    // gone waits for isHidden().
    EXPECT_TRUE(delegate.catController()->visibility().userHidden);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateSpeechTest, ThePresentersRunAndTheirQuestionsFollowTheCat) {
    AppDelegate delegate(speechEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(outAndReady(delegate));
    ASSERT_NE(delegate.wrapUpPresenter(), nullptr);
    ASSERT_NE(delegate.suggestionPresenter(), nullptr);
    EXPECT_TRUE(delegate.wrapUpPresenter()->isStarted());
    EXPECT_TRUE(delegate.suggestionPresenter()->isStarted());
    ASSERT_NE(delegate.outOfTheWay(), nullptr);
    EXPECT_TRUE(delegate.bubbleGate()->onBubbleShown);

    // Out, idle and nothing else on screen: both may speak.
    SpeakingState state = delegate.speakingState();
    EXPECT_TRUE(state.hasCat);
    EXPECT_TRUE(UnaskedBubbleRules::wrapUpMayShow(state));
    EXPECT_TRUE(UnaskedBubbleRules::suggestionMayShow(state));
    EXPECT_FALSE(delegate.wrapUpPresenter()->catHidden());

    // A pet bubble on screen keeps both back.
    SpeechBubbleController::Request pet;
    pet.text = QStringLiteral("Purr.");
    // Long, so that when the bubble goes later in this test, the hidden cat is the reason and not
    // a duration that ran out.
    pet.duration = 30;
    pet.above = &delegate.overlayController()->panel();
    delegate.petBubble()->show(pet);
    ASSERT_TRUE(waitUntil([&] { return delegate.petBubble()->panel() != nullptr; }));
    // The state is a copy taken at one moment, so it is read again after each change; the earlier
    // one would still say that both may speak.
    state = delegate.speakingState();
    EXPECT_TRUE(state.petBubbleOnScreen);
    EXPECT_FALSE(UnaskedBubbleRules::wrapUpMayShow(state));
    EXPECT_FALSE(UnaskedBubbleRules::suggestionMayShow(state));

    // Hiding the cat takes the pet bubble away and sends the wrap-up to a notification, which
    // without an authorized notification service is not allowed.
    delegate.catController()->interrupt(CatInterrupts::Hide{});
    // Has to come before the state is read again: the interrupt only asks the cat to leave, and
    // catHidden is expected once it has.
    ASSERT_TRUE(waitUntil([&] { return delegate.catController()->isHidden(); }));
    EXPECT_TRUE(waitUntil([&] { return delegate.petBubble()->panel() == nullptr; }))
        << "a hidden cat says nothing";
    state = delegate.speakingState();
    EXPECT_TRUE(state.catHidden);
    EXPECT_FALSE(UnaskedBubbleRules::wrapUpMayShow(state));
    EXPECT_TRUE(delegate.wrapUpPresenter()->catHidden());
    EXPECT_FALSE(delegate.wrapUpPresenter()->notificationsAllowed());
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateSpeechTest, ALockedScreenWithdrawsTheCatsOwnBubblesButKeepsTheReminder) {
    AppDelegate delegate(speechEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(outAndReady(delegate));
    showStandReminder(delegate);
    ASSERT_TRUE(waitUntil([&] { return delegate.reminderBubble()->isOnScreen(); }));

    // A wrap-up asked for while the reminder shows waits behind it.
    SpeechBubbleController::Request wrapUp;
    wrapUp.text = QStringLiteral("A good day.");
    wrapUp.duration = 30;
    wrapUp.above = &delegate.overlayController()->panel();
    // Calls the bubble directly, without asking UnaskedBubbleRules first, so the request reaches
    // the stage, which queues it behind the reminder instead of dropping it.
    delegate.wrapUpBubble()->show(wrapUp);
    EXPECT_TRUE(delegate.bubbleStage()->hasWaiting());

    ASSERT_TRUE(delegate.reminderCoordinator()->onScreenLockChanged);
    // The lock reaches the delegate through the coordinator's hook. The cat controller and the
    // stage have both followed when the call returns, so the checks below need no wait.
    delegate.reminderCoordinator()->onScreenLockChanged(true);
    EXPECT_TRUE(delegate.catController()->isScreenLocked());
    EXPECT_FALSE(delegate.bubbleStage()->hasWaiting()) << "the waiting wrap-up was withdrawn";
    EXPECT_TRUE(delegate.reminderBubble()->isOnScreen()) << "a reminder bubble stays";
    delegate.reminderCoordinator()->onScreenLockChanged(false);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateSpeechTest, ASelfCheckNoticeSpeaksAboveAVisibleCatOnly) {
    AppDelegate delegate(speechEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(outAndReady(delegate));
    delegate.present(UserNotice::settingsReset());
    ASSERT_TRUE(waitUntil([&] { return delegate.selfCheckBubble()->panel() != nullptr; }));
    // Borrowed from the controller and not used after the dismiss() below.
    AnchoredBubblePanel* panel = delegate.selfCheckBubble()->panel();
    EXPECT_EQ(panel->anchor(), &delegate.overlayController()->panel());
    // Reads the wording from the window's accessible description, which also checks that a screen
    // reader is given the text.
    EXPECT_TRUE(panel->window()->accessibleDescription().contains(QStringLiteral("Your settings got damaged, so I reset them.")))
        << panel->window()->accessibleDescription().toStdString();
    // Clears the first notice, so that a panel found at the end could come only from the second
    // one.
    delegate.selfCheckBubble()->dismiss();

    // A hidden cat says nothing: the notice goes to a notification instead.
    delegate.catController()->interrupt(CatInterrupts::Hide{});
    ASSERT_TRUE(waitUntil([&] { return delegate.catController()->isHidden(); }));
    // Waits for the window as well as for the controller's state, since the two need not change at
    // the same moment.
    ASSERT_TRUE(waitUntil([&] { return !delegate.overlayController()->panel().isVisible(); }));
    delegate.present(UserNotice::chosenLookUnavailable(QStringLiteral("calico"), true));
    // Lets the event loop run first, so a bubble that was shown late would be caught by the null
    // check.
    spin(100);
    EXPECT_EQ(delegate.selfCheckBubble()->panel(), nullptr);
    delegate.applicationWillTerminate();
}

}  // namespace
