// The tray item and its panel: built once at launch, then shown or hidden by one rule.

#include "Activity/ShareWeek.h"
#include "App/AppDelegate.h"

#include "App/CatMenuFocusAdapter.h"
#include "App/UpdateController.h"
#include "CatPacks/CatPackCatalog.h"
#include "Desktop/CatController.h"
#include "Desktop/DesktopCatPose.h"
#include "Focus/FocusController.h"
#include "MainWindow/DashboardModel.h"
#include "Platform/MotionPreference.h"
#include "Platform/QtStatusItem.h"
#include "Platform/SystemAppearance.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/SettingsStore.h"
#include "StatusItem/StatusPopoverController.h"
#include "Theme/AppClock.h"

#include <QPointer>

namespace whiskerly {

// Needs the five objects tested first; without one of them no panel is made, and
// updateStatusItemVisibility then returns early. The hooks go on a local popover, which becomes
// statusPopover_ only near the end, before the icon, energy and visibility are applied.
void AppDelegate::setUpStatusItem() {
    if (!settingsStore_ || !reminderCoordinator_ || !catController_ || !dashboard_ || !focusController_) return;
    QPointer<AppDelegate> self(this);

    StatusPopoverController::Collaborators collaborators;
    collaborators.store = settingsStore_.get();
    collaborators.coordinator = reminderCoordinator_.get();
    collaborators.cat = catController_.get();
    collaborators.dashboard = dashboard_.get();
    collaborators.focus = focusController_.get();
    collaborators.focusRing = catMenuFocus_.get();
    collaborators.pose = catPose_.get();
    collaborators.appClock = appClock_.get();
    collaborators.clock = &clock_;
    collaborators.calendar = &calendar_;
    // The environment may supply its own item; a missing factory and a factory that answers null
    // both lead to the Qt one.
    std::unique_ptr<StatusItem> item = environment_.statusItem ? environment_.statusItem() : nullptr;
    if (!item) item = std::make_unique<QtStatusItem>();
    auto popover = std::make_unique<StatusPopoverController>(collaborators, std::move(item));

    // The one cat model of every window: a look's pictures are cut once.
    QPointer<CatSettingsViewModel> catModel(this->catModel());
    // Answers only for a selected look with a catalog at hand, whereas catImage below goes by
    // shownCatID and can have a picture when nothing is selected.
    popover->catPack = [catModel]() -> std::optional<CatPack> {
        if (!catModel || !catModel->selectedCatID() || !catModel->catalog()) return std::nullopt;
        return catModel->catalog()->pack(*catModel->selectedCatID());
    };
    popover->catImage = [catModel]() -> std::optional<QImage> {
        if (!catModel) return std::nullopt;
        return catModel->previewImage(catModel->shownCatID().value_or(QString()));
    };
    popover->catPose = [self](const QString& clip) -> std::optional<QImage> {
        return self ? self->selectedCatPose(clip) : std::nullopt;
    };
    // With no delegate or store to ask, the shadow stays on.
    popover->catShadow = [self] { return !self || !self->settingsStore_ || self->settingsStore_->preferences().catShadow; };
    // Either source is enough: with the app's preference off and the system's on, the answer is
    // true.
    popover->isReducedMotion = [self] {
        if (!self || !self->settingsStore_) return false;
        return self->settingsStore_->preferences().reduceMotion ||
               (self->motionPreference_ && self->motionPreference_->reduceMotion());
    };
    // Dark is the answer while the system's appearance is unknown.
    popover->isDark = [self] { return !self || !self->systemAppearance_ || self->systemAppearance_->isDark(); };

    popover->onShowCat = [self] {
        if (self && self->catController_) self->catController_->interrupt(CatInterrupts::Show{});
    };
    popover->onHideCat = [self] {
        if (self && self->catController_) self->catController_->interrupt(CatInterrupts::Hide{});
    };
    popover->onOpenSettings = [self] {
        if (self) self->showMainWindow(AppPage::settings);
    };
    popover->onOpenSoundSettings = [self] {
        if (self) self->showMainWindow(AppPage::settings, QStringLiteral("sounds"));
    };
    popover->onOpenAppearanceSettings = [self] {
        if (self) self->showMainWindow(AppPage::settings, QStringLiteral("appearance"));
    };
    popover->onOpenApp = [self] {
        if (self) self->showMainWindow(AppPage::home);
    };
    popover->onOpenPage = [self](AppPage page) {
        if (self) self->showMainWindow(page);
    };
    popover->onLeaveSafeMode = [self] {
        // The flag has to be cleared before the visibility is worked out, because
        // updateStatusItemVisibility reads it. In the other order the item would stay forced on
        // for a user who has turned the icon off.
        if (!self) return;
        if (self->catController_) self->catController_->setSafeModeHidden(false);
        self->updateStatusItemVisibility();
    };
    // The handler is looked up at the click rather than copied here, so the one installed at that
    // moment is used.
    popover->onQuit = [self] {
        if (self && self->requestTermination) self->requestTermination(QStringLiteral("the tray panel's Quit"));
    };
    // The panel's provider answers at once, but the picture is drawn off the main thread: it
    // starts the maker, whose completion presents the file, and answers none; the panel's own
    // present stays unset so that none is not answered with a beep.
    popover->makeShareFile = [self]() -> std::optional<QString> {
        if (self)
            self->shareWeekFile([self](const std::optional<QString>& file) {
                // Checked again because the completion may run after the delegate has gone.
                if (self) self->shareWeek()->present(file);
            });
        return std::nullopt;
    };
    // Decided once, while the panel is built: with updates disabled the hook stays unset.
    if (updates()->configuration().isEnabled())
        popover->setOnCheckForUpdates([self] {
            if (self) self->updates()->checkForUpdates();
        });

    // The popover is the receiver, so Qt drops this connection when the popover is destroyed.
    if (systemAppearance_)
        connect(systemAppearance_.get(), &SystemAppearance::darkChanged, popover.get(),
                &StatusPopoverController::refreshIcon);

    // After the hooks installed before, which also refresh the dashboard.
    QPointer<StatusPopoverController> weakPopover(popover.get());
    // The present hook is moved into the new one, which calls it first; assigning without it would
    // cut off whoever installed it. The icon is refreshed on every change, the panel's contents
    // only while it is open. Visibility comes last, since a reminder may have started or stopped
    // forcing the item on.
    reminderCoordinator_->onChange = [self, weakPopover, earlier = std::move(reminderCoordinator_->onChange)] {
        if (earlier) earlier();
        if (weakPopover) {
            weakPopover->refreshIcon();
            if (weakPopover->isShown()) weakPopover->refresh();
        }
        if (self) self->updateStatusItemVisibility();
    };

    // The local pointer is empty from here on, while weakPopover in the hook above still points to
    // the same object.
    statusPopover_ = std::move(popover);
    // Drawn again now that the appearance is known.
    statusPopover_->refreshIcon();
    statusPopover_->setEnergy(energyDecision_);
    // Has to follow the assignment to statusPopover_, without which the call would do nothing.
    updateStatusItemVisibility();
}

// The item shows when the preference asks for it or when something forces it. With showMenuBarIcon
// off and the cat hidden by safe mode, forced is true and the item appears, which keeps the
// panel's way out of safe mode within reach. The coordinator is asked only outside safe mode, and
// forces the item while a reminder is presented in the menu alone.
void AppDelegate::updateStatusItemVisibility() {
    if (!settingsStore_ || !statusPopover_) return;
    bool forced = false;
    if (catController_ && catController_->visibility().safeModeHidden)
        forced = true;
    else if (reminderCoordinator_)
        forced = reminderCoordinator_->isPresentedMenuOnly();
    statusPopover_->setVisible(settingsStore_->preferences().showMenuBarIcon || forced);
}

}  // namespace whiskerly
