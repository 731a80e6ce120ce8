/*
 * Checks the main window as the delegate owns it: made at the first request, reused afterwards,
 * and steered to a page through its router. The tests reach it by the routes a user has, such as a
 * reopen, the menu keys, the cat's context menu and the buttons on the pages, then compare
 * pointers to prove that windows and view models are kept rather than rebuilt. Closing matters as
 * much as opening, since the dashboard's holder count and the reminder model's updates depend on
 * the window being visible. Event processing follows a close before those effects are checked.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/CatInteractions.h"
#include "App/FakeDesktopLayers.h"
#include "App/MainMenuActions.h"
#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/MainWindowRouter.h"
#include "MainWindow/MainWindowView.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/AboutWindows.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/SettingsStore.h"
#include "Settings/SoundsSection.h"
#include "Settings/ThemedTextWindow.h"
#include "Sounds/CatSounds.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Shares two shortcuts into the delegate's window. Neither creates anything, so a test can use
// them to look at the state without changing it.
class AppDelegateMainWindowTest : public AppDelegateSuite<AppDelegateMainWindowTest> {
protected:
    // Null until the first request for the window has made its controller, so a caller can assert
    // on the result instead of crashing.
    static QWidget* mainWindow(const AppDelegate& delegate) {
        return delegate.mainWindowController() ? delegate.mainWindowController()->window() : nullptr;
    }
    // Needs an existing controller: call it only after the window has been requested once, as
    // there is no null check here.
    static AppPage page(const AppDelegate& delegate) { return delegate.mainWindowController()->router().page(); }
};

TEST_F(AppDelegateMainWindowTest, AReopenWithNoWindowOpensHomeAndOneThatIsOpenIsOnlyRaised) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.dashboard(), nullptr) << "built at launch";
    EXPECT_EQ(delegate.mainWindowController(), nullptr) << "the window waits for its first request";

    EXPECT_TRUE(delegate.applicationShouldHandleReopen());
    ASSERT_NE(mainWindow(delegate), nullptr);
    EXPECT_TRUE(mainWindow(delegate)->isVisible());
    EXPECT_EQ(page(delegate), AppPage::home);
    // The count follows the open window: 1 while it shows, 0 after the close further down, and
    // still 1 when a second page is shown in the same window.
    EXPECT_EQ(delegate.dashboard()->holders(), 1);

    // Open on another page with another window in front: reopening leaves the page alone.
    delegate.showMainWindow(AppPage::settings);
    // The title matters, because a visible titled window is what keeps the reopen from going to
    // home. Both this window and the main one qualify here.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another of ours"));
    other.show();
    EXPECT_TRUE(delegate.applicationShouldHandleReopen());
    EXPECT_EQ(page(delegate), AppPage::settings) << "a visible titled window is raised, nothing reopened";

    // Closed: reopening shows home again.
    other.close();
    mainWindow(delegate)->close();
    // The close has consequences that may be waiting in the event queue, so they are run before
    // the holder count is read.
    QApplication::processEvents();
    EXPECT_EQ(delegate.dashboard()->holders(), 0);
    delegate.applicationShouldHandleReopen();
    EXPECT_TRUE(mainWindow(delegate)->isVisible());
    EXPECT_EQ(page(delegate), AppPage::home);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, TwoShowsUseOneWindowAndTheCatsMenuOpensItsPages) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    // Opens the page with a spotlight on one of its parts. The next show names no spotlight, and
    // the router must then hold none, or the old highlight would turn up on an unrelated page.
    delegate.showMainWindow(AppPage::focus, QStringLiteral("dnd"));
    QWidget* first = mainWindow(delegate);
    ASSERT_NE(first, nullptr);
    delegate.showMainWindow(AppPage::about);
    EXPECT_EQ(mainWindow(delegate), first);
    EXPECT_EQ(page(delegate), AppPage::about);
    EXPECT_EQ(delegate.mainWindowController()->router().spotlight(), std::nullopt);
    EXPECT_EQ(delegate.dashboard()->holders(), 1);
    int windows = 0;
    // Counts by object name over all top-level widgets, hidden ones included, so a second window
    // that was made but never shown would be caught too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == MainWindowController::windowName) ++windows;
    EXPECT_EQ(windows, 1);

    LogCapture log;
    // A settings page does exist, yet this spelling is not accepted as its name. The request must
    // still open something, so it falls back to home and leaves a line in the log.
    delegate.showMainWindowNamed(QStringLiteral("Settings"));
    EXPECT_EQ(page(delegate), AppPage::home) << "an unknown page name opens home";
    EXPECT_TRUE(log.contains(QStringLiteral("no page named")));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, TheWindowKeysOpenSettingsCloseMinimiseHideAndQuit) {
    AppDelegate delegate(environment());
    QStringList quits;
    // Records the reason instead of ending the process, which lets the Quit action be triggered
    // for real near the end of the test.
    delegate.requestTermination = [&](const QString& why) { quits << why; };
    delegate.applicationDidFinishLaunching();
    MainMenuActions* menu = delegate.mainMenu();
    ASSERT_NE(menu, nullptr) << "made at launch";
    struct Key {
        QAction* action;
        const char* title;
        QKeySequence keys;
    };
    // One table serves two loops: the first checks each action's title and shortcut, the second
    // that the window carries the action once it exists.
    const Key keys[] = {
        {menu->settings(), "Settings…", QKeySequence(QStringLiteral("Ctrl+,"))},
        {menu->hide(), "Hide Mewtide", QKeySequence(QStringLiteral("Ctrl+H"))},
        {menu->quit(), "Quit Mewtide", QKeySequence(QStringLiteral("Ctrl+Q"))},
        {menu->close(), "Close", QKeySequence(QStringLiteral("Ctrl+W"))},
        {menu->minimize(), "Minimize", QKeySequence(QStringLiteral("Ctrl+M"))},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.title);
        // The titles are read as UTF-8 because "Settings…" ends in an ellipsis character, which
        // takes several bytes.
        EXPECT_EQ(key.action->text(), QString::fromUtf8(key.title));
        EXPECT_EQ(key.action->shortcut(), key.keys);
        EXPECT_EQ(key.action->shortcutContext(), Qt::WindowShortcut) << "no key is taken from other programs";
    }
    EXPECT_FALSE(menu->canCheckForUpdates()) << "no update checks are configured";

    delegate.showMainWindow(AppPage::home);
    QWidget* window = mainWindow(delegate);
    // A window shortcut works only for a widget the action has been added to, so a missing entry
    // here would mean a key that shows in the menu and does nothing in the window.
    for (const Key& key : keys) EXPECT_TRUE(window->actions().contains(key.action)) << key.title;

    // Close and Minimize act on the window the key was pressed in.
    window->activateWindow();
    // Activation is settled by the windowing system and arrives as an event. Triggering before
    // that would leave Minimize without the window it is meant to act on.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    menu->minimize()->trigger();
    // Tests one bit, as the window state is a set of flags and others, such as the active one, may
    // be set as well.
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    // Showing the page again must also undo the minimising, or a request for the window would
    // leave it out of sight.
    delegate.showMainWindow(AppPage::home);
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    menu->close()->trigger();
    EXPECT_FALSE(window->isVisible());
    delegate.showMainWindow(AppPage::home);

    menu->settings()->trigger();
    EXPECT_EQ(page(delegate), AppPage::settings);
    menu->openAboutPage();
    EXPECT_EQ(page(delegate), AppPage::about);

    QWidget other;
    other.setWindowTitle(QStringLiteral("Welcome"));
    other.show();
    // Differs from the window above in having no title and no frame, like the cat's own windows,
    // so Hide has to tell the two kinds apart.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.show();
    menu->hide()->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(other.isVisible()) << "every titled window of ours closes";
    EXPECT_TRUE(panel.isVisible()) << "the cat's borderless windows stay";

    menu->quit()->trigger();
    EXPECT_EQ(quits, QStringList{QStringLiteral("Quit Mewtide")});
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, TheCatsMenuCommandsOpenTheirPages) {
    FakeDesktop desktop;
    // The fake desktop is declared before the delegate and so outlives it, which keeps the layers
    // made by its factory usable until the delegate is gone.
    auto env = environment();
    env.desktopLayers = desktop.factory();
    AppDelegate delegate(env);
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.catInteractions(), nullptr);
    // What the menu's "Settings…" row and its focus link run.
    delegate.catInteractions()->handleContextMenuAction(CatContextAction::openSettings);
    ASSERT_NE(mainWindow(delegate), nullptr);
    EXPECT_TRUE(mainWindow(delegate)->isVisible());
    EXPECT_EQ(page(delegate), AppPage::settings);
    delegate.catInteractions()->handleContextMenuAction(CatContextAction::openFocus);
    EXPECT_EQ(page(delegate), AppPage::focus);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, TheSettingsModelsAreMadeOnceAndHandedToTheWindow) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.reminderSettings(), nullptr) << "made with the window";
    delegate.showMainWindow(AppPage::settings);
    // The three addresses are kept for the whole test: first compared with what the window was
    // handed, then with what the delegate returns after a close and a second show.
    CatSettingsViewModel* cat = delegate.catSettings();
    ReminderSettingsViewModel* reminders = delegate.reminderSettings();
    AppSettingsViewModel* app = delegate.appSettings();
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(reminders, nullptr);
    ASSERT_NE(app, nullptr);
    const MainWindowModels& models = delegate.mainWindowController()->window()->models();
    EXPECT_EQ(models.catModel, cat);
    EXPECT_EQ(models.reminderModel, reminders);
    EXPECT_EQ(models.appModel, app);
    // Compares addresses, not contents: the model has to work on the delegate's own store, since a
    // copy would let the page and the rest of the app drift apart.
    EXPECT_EQ(&cat->store(), delegate.settingsStore());

    // Closed and shown again: the same instances.
    mainWindow(delegate)->close();
    QApplication::processEvents();
    delegate.showMainWindow(AppPage::home);
    EXPECT_EQ(delegate.catSettings(), cat);
    EXPECT_EQ(delegate.reminderSettings(), reminders);
    EXPECT_EQ(delegate.appSettings(), app);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, TheReminderModelFollowsTheCoordinatorOnlyWhileTheWindowIsOpenAndOnEveryShow) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ReminderCoordinator* coordinator = delegate.reminderCoordinator();
    ASSERT_NE(coordinator, nullptr);
    int earlierRuns = 0;
    // The callback already installed is moved into the new one and run first, so wrapping it loses
    // nothing. This happens before the window is shown, which lets the test see whether the window
    // in turn keeps the callback it finds.
    coordinator->onChange = [&, earlier = std::move(coordinator->onChange)] {
        if (earlier) earlier();
        ++earlierRuns;
    };
    delegate.showMainWindow(AppPage::reminders);
    ReminderSettingsViewModel* model = delegate.reminderSettings();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->pausedUntil(), std::nullopt);

    // Open: a pause reaches the model through the coordinator's change.
    coordinator->pauseFor(1);
    ASSERT_TRUE(waitUntil([&] { return model->pausedUntil().has_value(); }));
    // Taken as a baseline: the hidden half of the test waits for the count to pass this number,
    // not merely to be above zero.
    const int runsWhileOpen = earlierRuns;
    EXPECT_GT(runsWhileOpen, 0) << "the callback installed before the window still runs";

    // Hidden: the coordinator's changes are not copied, though the earlier callback runs.
    mainWindow(delegate)->close();
    QApplication::processEvents();
    coordinator->resume();
    // This wait gives the next check its meaning. Once the earlier callback has run again, the
    // resume has been announced, so a model that still shows the pause has skipped the change
    // rather than not received it yet.
    ASSERT_TRUE(waitUntil([&] { return earlierRuns > runsWhileOpen; }));
    QApplication::processEvents();
    EXPECT_TRUE(model->pausedUntil().has_value()) << "no refresh while hidden";

    // Shown again: everything is read afresh.
    delegate.showMainWindow(AppPage::reminders);
    EXPECT_EQ(model->pausedUntil(), std::nullopt);
    EXPECT_FALSE(model->isPaused());
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, AConfiguredBuildOffersAnUpdateCheck) {
    // 32 bytes of Base64: a key the updater accepts. Nothing is checked in this test.
    qputenv("SUFeedURL", "https://updates.example.invalid/feed.json");
    // 32 bytes encode to 44 Base64 characters. Both variables are set before the delegate is
    // built, so that the launch finds them.
    qputenv("SUPublicEDKey", QByteArray(32, 'k').toBase64());
    {
        AppDelegate delegate(environment());
        delegate.applicationDidFinishLaunching();
        ASSERT_NE(delegate.mainMenu(), nullptr);
        EXPECT_TRUE(delegate.mainMenu()->canCheckForUpdates());
        delegate.applicationWillTerminate();
    }
    // Cleared after the delegate's block has ended, because the environment is shared with the
    // tests that run later in this process.
    qunsetenv("SUFeedURL");
    qunsetenv("SUPublicEDKey");
}

TEST_F(AppDelegateMainWindowTest, TheAboutPageOpensItsReadingWindowsOnce) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    delegate.showMainWindow(AppPage::about);
    AboutWindows* windows = delegate.aboutWindows();
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(delegate.mainWindowController()->window()->models().aboutWindows, windows);
    // Clicks the first visible button with exactly this text and reports whether there was one, so
    // a renamed or hidden button fails at the press instead of later at a null window.
    const auto press = [&](const QString& text) {
        for (QAbstractButton* button : mainWindow(delegate)->findChildren<QAbstractButton*>())
            if (button->text() == text && button->isVisible()) {
                button->click();
                return true;
            }
        return false;
    };
    struct Case {
        QString button;
        // Points at the getter rather than at the window: the window does not exist yet when the
        // table is built, and the getter is asked again after each press.
        ThemedTextWindow* (AboutWindows::*window)() const;
    };
    for (const Case& c : {Case{QStringLiteral("What's New…"), &AboutWindows::whatsNew},
                          Case{QStringLiteral("Acknowledgments…"), &AboutWindows::acknowledgments}}) {
        SCOPED_TRACE(c.button.toStdString());
        EXPECT_EQ((windows->*c.window)(), nullptr) << "made at the first press";
        ASSERT_TRUE(press(c.button));
        ThemedTextWindow* shown = (windows->*c.window)();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        shown->close();
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ((windows->*c.window)(), shown) << "the same window again";
        EXPECT_TRUE(shown->isVisible());
    }

    // A new window after a close keeps the root's windows.
    mainWindow(delegate)->close();
    QApplication::processEvents();
    delegate.showMainWindow(AppPage::about);
    EXPECT_EQ(delegate.aboutWindows(), windows);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateMainWindowTest, TheGeneralPagePreviewsSoundsAndReadsTheTipFlagFromTheDefaults) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    delegate.showMainWindow(AppPage::home);
    UserDefaults* defaults = delegate.mainWindowController()->window()->models().defaults;
    ASSERT_NE(defaults, nullptr);
    // Stored before the settings page is shown, because true means the tip was dismissed and the
    // page then offers the link that is looked for below.
    defaults->set(GeneralSettingsView::siriTipKey, true);
    delegate.showMainWindow(AppPage::settings);
    auto* general = mainWindow(delegate)->findChild<GeneralSettingsView*>();
    ASSERT_NE(general, nullptr);

    // Muted, a preview still plays: it starts loading its sound.
    delegate.appSettings()->toggleMute();
    QApplication::processEvents();
    // The three checks set the starting point: volume at zero, nothing loading, and at least one
    // row to press. Without them the result of the preview could come from an earlier sound.
    ASSERT_EQ(delegate.sounds()->volume(), 0.0f);
    ASSERT_FALSE(delegate.sounds()->isLoading());
    ASSERT_FALSE(general->sounds()->rows().empty());
    general->sounds()->rows().front().play->click();
    // Either state will do, since a sound that loads quickly may already have gone from loading to
    // playing by the time this is read.
    EXPECT_TRUE(delegate.sounds()->isLoading() || delegate.sounds()->playing() > 0);
    EXPECT_EQ(delegate.sounds()->volume(), 0.0f) << "the cat stays muted";

    auto* link = general->findChild<QAbstractButton*>(QStringLiteral("general.showTipAgain"));
    ASSERT_NE(link, nullptr) << "the dismissed tip offers its way back";
    link->click();
    // An absent key also reads as false here, so the check holds whether the link clears the flag
    // or removes it.
    EXPECT_FALSE(defaults->object(GeneralSettingsView::siriTipKey).toBool());

    // The welcome tour's row opens the welcome again.
    QAbstractButton* tour = nullptr;
    for (QAbstractButton* button : general->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Show…")) tour = button;
    ASSERT_NE(tour, nullptr);
    tour->click();
    ASSERT_NE(delegate.onboardingWindowController(), nullptr);
    EXPECT_TRUE(delegate.onboardingWindowController()->window()->isVisible());
    delegate.onboardingWindowController()->window()->close();
    delegate.applicationWillTerminate();
}

}  // namespace
