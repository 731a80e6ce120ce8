// The composition root's main window: today's dashboard and its refreshes, the window and its
// collaborators, reopening, and the window keys.

#include "Activity/ShareWeek.h"
#include "Activity/ShareWeekButton.h"
#include "Activity/ShareWeekMaker.h"
#include "App/AppDelegate.h"

#include "App/CatMenuFocusAdapter.h"
#include "App/MainMenuActions.h"
#include "App/UpdateConfiguration.h"
#include "App/UpdateController.h"
#include "Focus/FocusController.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/MainWindowController.h"
#include "Platform/Log.h"
#include "Platform/WindowActivation.h"
#include "Reminders/HealthyStatsModel.h"
#include "Reminders/NotificationPresenting.h"
#include "Platform/SystemSettings.h"
#include "Platform/X11FrameOutput.h"
#include "Platform/ResourceBundle.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/AboutWindows.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Theme/AppClock.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace whiskerly {

namespace {

// A window the window manager frames, as opposed to the cat, its bubbles and its menus.
bool isTitled(const QWidget* widget) {
    // The type is compared whole, not bit by bit: a tool window is 0xb and a popup 0x9, and both
    // contain the window bit 0x1, so a mask test would let them through. Only a plain window (0x1)
    // or a dialog (0x3) passes, and then only if it kept its frame.
    const Qt::WindowType type = widget->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(widget->windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace

// Runs once; a later call keeps the existing menu. The handlers hold a guarded pointer, so an
// action chosen after the delegate is gone does nothing. The menu is attached to the main window
// only when showMainWindow creates that window, so it has to be installed before the first
// showing.
void AppDelegate::installMainMenu() {
    if (mainMenu_) return;
    QPointer<AppDelegate> self(this);
    MainMenuActions::Handlers handlers;
    handlers.openAboutPage = [self] {
        if (self) self->showMainWindow(AppPage::about);
    };
    handlers.openSettingsPage = [self] {
        if (self) self->showMainWindow(AppPage::settings);
    };
    handlers.hideApplication = [self] {
        if (self) self->hideApplication();
    };
    handlers.quit = [self] {
        // The termination hook is tested when the action is chosen, so it may be set after the
        // menu is built.
        if (self && self->requestTermination) self->requestTermination(QStringLiteral("Quit Mewtide"));
    };
    // Only a build given a feed and a key checks; the updater itself is made a few steps later.
    if (UpdateConfiguration::fromBuild().isEnabled())
        handlers.checkForUpdates = [self] {
            if (self) self->updates()->checkForUpdates();
        };
    mainMenu_ = std::make_unique<MainMenuActions>(std::move(handlers));
}

// Without the coordinator or the store no dashboard is made, and canShowMainWindow then keeps
// answering false. Call it once the focus controller exists, since the phase connection is made
// only here, and call it once: each call wraps the coordinator's change handler again.
void AppDelegate::buildDashboard() {
    if (!reminderCoordinator_ || !settingsStore_) return;
    QPointer<AppDelegate> self(this);
    // The services are plain pointers into what the delegate owns, so those objects have to
    // outlive the dashboard.
    DashboardModel::Services services;
    services.coordinator = reminderCoordinator_.get();
    services.store = settingsStore_.get();
    services.defaults = &standardDefaults_;
    services.clock = &clock_;
    services.calendar = &calendar_;
    services.idleTime = idleTime_.get();
    services.appClock = appClock_.get();
    dashboard_ = std::make_unique<DashboardModel>(std::move(services));
    dashboard_->lines = [self](ReminderKind kind) { return self ? self->suggestionLine(kind) : promptText(kind); };
    // Ready counts as idle along with idle itself; with no focus controller the answer is false.
    dashboard_->focusIsIdle = [self] {
        if (!self || !self->focusController_) return false;
        const FocusPhase phase = self->focusController_->phase();
        return phase == FocusPhase::idle || phase == FocusPhase::ready;
    };
    // Phase changes only, on the next turn of the loop.
    if (focusController_)
        connect(focusController_.get(), &FocusController::phaseChanged, dashboard_.get(), &DashboardModel::refresh,
                Qt::QueuedConnection);
    // After whatever listened before.
    reminderCoordinator_->onChange = [self, earlier = std::move(reminderCoordinator_->onChange)] {
        // The previous handler was moved into this closure before the new one took its place, so
        // its listeners still run, and the dashboard refreshes after them.
        if (earlier) earlier();
        if (self && self->dashboard_) self->dashboard_->refresh();
    };
}

// These five are the minimum. Other collaborators, such as the cat catalog or the sounds, may be
// missing and are then handed to the window as null.
bool AppDelegate::canShowMainWindow() const {
    // The desktop's cat and its screens are not needed: the settings stay reachable without them.
    return settingsStore_ && reminderCoordinator_ && notifications_ && dashboard_ && focusController_;
}

// The first successful call builds the controller and its collaborators; later calls reuse them
// and only connect the hooks and show the page. When canShowMainWindow is false the request is
// dropped.
void AppDelegate::showMainWindow(AppPage page, std::optional<QString> spotlight) {
    if (!canShowMainWindow()) return;
    if (!mainWindowController_) {
        HealthyStatsModel* healthy = healthyStats_.get();
        if (!healthy) {
            // The fallback is kept in a member because the collaborators carry only a plain
            // pointer to it.
            mainWindowHealthy_ = std::make_unique<HealthyStatsModel>(*settingsStore_, *reminderCoordinator_, calendar_);
            healthy = mainWindowHealthy_.get();
        }
        MainWindowController::Collaborators c;
        c.coordinator = reminderCoordinator_.get();
        c.dashboard = dashboard_.get();
        c.defaults = &standardDefaults_;
        c.models.dashboard = dashboard_.get();
        c.models.store = settingsStore_.get();
        c.models.catalog = catCatalog_.get();
        c.models.appClock = appClock_.get();
        c.models.catPose = catPose_.get();
        c.models.focusState = catMenuFocus_.get();
        c.models.focus = focusController_.get();
        c.models.healthy = healthy;
        c.models.dnd = dnd_.get();
        // Has to come before the next three lines, which copy plain pointers out of the settings
        // models; a model made afterwards would not reach the window.
        buildSettingsModels();
        c.models.catModel = catSettings_.get();
        c.models.reminderModel = reminderSettings_.get();
        c.models.appModel = appSettings_.get();
        c.models.clock = &clock_;
        c.models.calendar = &calendar_;
        c.models.bubbleArt = bubbleArt_.get();
        c.models.appearance = systemAppearance_.get();
        c.models.steadyClock = &steadyClock_;
        c.models.sounds = sounds_.get();
        c.models.focusSettings = focusSettings_.get();
        c.models.timeEvents = timeEvents_.get();
        QPointer<AppDelegate> self(this);
        // The share maker is created the first time the accessory is asked for, then reused by
        // later buttons. It gets a lookup instead of a pointer, so the cat settings are read when
        // it asks for them.
        c.models.makeWeekAccessory = [self](QWidget* parent) -> QWidget* {
            if (!self) return nullptr;
            if (!self->homeShareMaker_)
                self->homeShareMaker_ = self->makeShareWeekMaker([self]() -> CatSettingsViewModel* {
                    return self ? self->catSettings_.get() : nullptr;
                });
            auto make = [self](std::function<void(const std::optional<QString>&)> done) {
                if (self && self->homeShareMaker_) self->homeShareMaker_->make(std::move(done));
            };
            auto present = [self](const std::optional<QString>& file, const QElapsedTimer& pressed) {
                if (self) self->shareWeek()->present(file, pressed);
            };
            return new ShareWeekButton(std::move(make), std::move(present), parent);
        };
        // Made once and kept by the delegate, so an existing set is reused. Without a resource
        // bundle both paths keep their default values.
        if (!aboutWindows_) {
            const auto bundle = ResourceBundle::locate();
            AboutWindows::Sources sources;
            if (bundle) {
                sources.releaseNotes = bundle->path(QStringLiteral("ReleaseNotes.html"));
                sources.licenses = bundle->path(QStringLiteral("Licenses"));
            }
            // The window is looked up on each call because its controller is created further down;
            // until then the anchor is null.
            sources.anchor = [self]() -> QWidget* {
                return self && self->mainWindowController_ ? self->mainWindowController_->window() : nullptr;
            };
            aboutWindows_ = std::make_unique<AboutWindows>(std::move(sources));
        }
        c.models.aboutWindows = aboutWindows_.get();
        c.models.defaults = &standardDefaults_;
        c.models.weekSummaries = weekSummaries_.get();
        c.models.voiceCommands = voiceCommands_.get();
        c.models.voiceCommandsWindow = voiceCommandsWindow_.get();
        // Null without a desktop, and then no frame player factory is set either.
        c.models.windowing = desktop_ ? desktop_->windowing.get() : nullptr;
        // The sidebar cat's frames are shown by a thread of their own, on a connection of its own.
        if (c.models.windowing)
            c.models.framePlayers = [] { return std::make_unique<ThreadFramePlayer>(x11FrameOutput()); };
        mainWindowController_ = std::make_unique<MainWindowController>(std::move(c));
        // Each model is tested at call time, so a missing one is skipped.
        mainWindowController_->refreshModels = [self] {
            if (!self) return;
            if (self->reminderSettings_) self->reminderSettings_->refresh();
            if (self->appSettings_) self->appSettings_->refresh();
        };
        mainWindowController_->refreshFromCoordinator = [self] {
            if (self && self->reminderSettings_) self->reminderSettings_->refreshFromCoordinator();
        };
        // The window's code stays mapped once it has run; after the window has stayed closed a
        // while it goes back like the launch's.
        mainWindowController_->onClosed = [self](std::function<bool()> isClosed) {
            // The closed state is asked again when the delay ends, so a window reopened in the
            // meantime keeps its pages. With the delegate as context, the timer does nothing once
            // the delegate is destroyed.
            QTimer::singleShot(coldPagesDelayMs, self, [self, isClosed = std::move(isClosed)] {
                if (self && isClosed()) self->handBackColdCodePages();
            });
        };
        if (mainMenu_) mainMenu_->attach(mainWindowController_->window());
    }
    // Outside the creation block, so it runs on every showing, including those that reuse the
    // window.
    connectAppSettingsHooks();
    mainWindowController_->show(page, std::move(spotlight));
}

// An unknown name is logged and falls back to the home page, so the request still leads to a
// window.
void AppDelegate::showMainWindowNamed(const QString& name) {
    const std::optional<AppPage> page = appPageFromString(name);
    if (!page) qCWarning(Log::launch).noquote() << "Main window: no page named" << name << "- showing home";
    showMainWindow(page.value_or(AppPage::home));
}

// Windows are closed, not hidden, so their close handling runs and may refuse. The loop walks a
// copy of Qt's list, which closing does not alter.
void AppDelegate::hideApplication() {
    // The cat and its bubbles stay: only the windows the window manager frames go.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isTitled(window)) window->close();
}

// Raises the first visible framed window in Qt's order and stops there; only when none is found
// does it ask for the home page. Both paths answer true, even if showMainWindow declines.
bool AppDelegate::applicationShouldHandleReopen() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !isTitled(window)) continue;
        qCInfo(Log::launch) << "Reopen: raising" << window->objectName();
        // Qt still counts a minimized window as visible, so it gets this far. Only the minimized
        // bit is cleared: a window both maximized and minimized comes back maximized.
        if (window->windowState() & Qt::WindowMinimized)
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        // Raising changes only the stacking order; the keyboard focus is asked for separately,
        // after the window has been restored.
        window->raise();
        window->activateWindow();
        WindowActivation::request(window);
        return true;
    }
    qCInfo(Log::launch) << "Reopen: showing the main window";
    showMainWindow(AppPage::home);
    return true;
}

}  // namespace whiskerly
