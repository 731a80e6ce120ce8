// The composition root's welcome: its window and what it is handed, and the first window at
// the end of launch.

#include "App/AppDelegate.h"

#include "Lines/CatLineService.h"
#include "Onboarding/OnboardingPolicy.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Platform/AccessibilityProbe.h"
#include "Platform/Log.h"
#include "Platform/MotionPreference.h"
#include "Platform/StatusItem.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Sounds/CatSounds.h"
#include "StatusItem/StatusPopoverController.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace whiskerly {

void AppDelegate::showOnboarding(bool firstRun) {
    // The desktop's screens and full-screen watch are optional here, as for the main window.
    if (!settingsStore_ || !reminderCoordinator_ || !notifications_) return;
    if (!onboardingWindowController_) {
        QPointer<AppDelegate> self(this);
        OnboardingWindowController::Collaborators c;
        c.store = settingsStore_.get();
        c.coordinator = reminderCoordinator_.get();
        c.notifications = notifications_.get();
        c.aiAvailability = [self] {
            return self && self->lineService_ ? self->lineService_->availability() : AILineAvailability::unknown;
        };
        c.catalog = catCatalog_.get();
        c.catModel = catModel();
        c.probe = systemCheckProbe();
        c.accessibility = accessibilityProbe_.get();
        c.appClock = appClock_.get();
        c.appModel = makeAppSettingsModel();
        c.trayAvailable = [self] {
            if (self && self->statusPopover_) return self->statusPopover_->item().isTrayAvailable();
            return QSystemTrayIcon::isSystemTrayAvailable();
        };
        onboardingWindowController_ = std::make_unique<OnboardingWindowController>(std::move(c));
        onboardingWindowController_->onFinish = [self] {
            if (!self || !self->settingsStore_) return;
            const bool desktopReduces = self->motionPreference_ && self->motionPreference_->reduceMotion();
            if (desktopReduces || self->settingsStore_->preferences().reduceMotion) return;
            // Shows where the paw icon the last step speaks of sits.
            if (self->statusPopover_) self->statusPopover_->pulseIcon();
        };
    }
    qCInfo(Log::onboarding) << "Onboarding shown";
    onboardingWindowController_->show();
    if (firstRun && sounds_) sounds_->play(SoundChoice::longMeow);
}

void AppDelegate::scheduleFirstWindow() {
    // The flags are taken now; what they open waits for a ready launch.
    const AppPreferences preferences = settingsStore_ ? settingsStore_->preferences() : AppPreferences();
    const bool welcome = settingsStore_ && OnboardingPolicy::shouldShow(preferences.welcomeCompleted, false);
    const bool main = settingsStore_ && preferences.welcomeCompleted && !preferences.showMenuBarIcon;
    if (!welcome && !main) return;
    QPointer<AppDelegate> self(this);
    runAfterLaunchReady([self, welcome, main] {
        if (!self) return;
        if (welcome) self->showOnboarding(true);
        if (main) self->showMainWindow(AppPage::home);
    });
}

}  // namespace whiskerly
