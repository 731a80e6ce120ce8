// The composition root's settings models: the cat's, the reminders' and the application's, made
// once with the main window and kept, so that every page reads the same instances.

#include "App/AppDelegate.h"

#include "App/LoginItemController.h"
#include "App/UpdateController.h"
#include "Platform/AccessibilityProbe.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/FullscreenMonitor.h"
#include "Lines/CatLineService.h"
#include "Platform/MotionPreference.h"
#include "Platform/SystemSettings.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QPointer>

namespace whiskerly {

void AppDelegate::buildSettingsModels() {
    if (!settingsStore_ || !reminderCoordinator_ || !notifications_) return;
    if (!systemSettings_) systemSettings_ = std::make_unique<SystemSettings>();
    (void)catModel();
    if (!reminderSettings_) {
        QPointer<AppDelegate> self(this);
        // The presenter has one slot for permission changes: this model is the one that follows them.
        reminderSettings_ = std::make_unique<ReminderSettingsViewModel>(
            *settingsStore_, *reminderCoordinator_, *notifications_,
            ReminderSettingsViewModel::AuthorizationChanges::follow,
            [self] {
                return self && self->lineService_ ? self->lineService_->availability() : AILineAvailability::unknown;
            },
            systemSettings_.get());
    }
    if (!appSettings_) appSettings_ = makeAppSettingsModel();
}

std::unique_ptr<AppSettingsViewModel> AppDelegate::makeAppSettingsModel() {
    if (!systemSettings_) systemSettings_ = std::make_unique<SystemSettings>();
    AppSettingsViewModel::Services services;
    services.displays = displayManager_.get();
    services.fullscreen = fullscreenMonitor_.get();
    services.accessibility = accessibilityProbe_.get();
    services.loginItems = loginItems_.get();
    services.motion = motionPreference_.get();
    services.updates = updates();
    services.systemSettings = systemSettings_.get();
    auto model = std::make_unique<AppSettingsViewModel>(*settingsStore_, std::move(services));
    model->systemCheck = systemCheckProbe();
    return model;
}

CatSettingsViewModel* AppDelegate::catModel() {
    if (!settingsStore_) return nullptr;
    if (!systemSettings_) systemSettings_ = std::make_unique<SystemSettings>();
    // One model for every window and the cat's menu, so a look's pictures are cut once.
    if (!catSettings_)
        catSettings_ = std::make_unique<CatSettingsViewModel>(*settingsStore_, catCatalog_.get(),
                                                              accessibilityProbe_.get(), systemSettings_.get(),
                                                              lookServices_.get());
    return catSettings_.get();
}

std::optional<QImage> AppDelegate::selectedCatPose(const QString& clip) {
    CatSettingsViewModel* model = catModel();
    if (!model) return std::nullopt;
    return model->poseImage(model->shownCatID().value_or(QString()), clip, 0.5);
}

void AppDelegate::connectAppSettingsHooks() {
    if (!appSettings_) return;
    QPointer<AppDelegate> self(this);
    appSettings_->onShowWelcome = [self] {
        if (self) self->showOnboarding(false);
    };
    connectDiagnosticsHooks();
}

}  // namespace whiskerly
