// The composition root's focus sessions: the focus history, the controller with its cat, bubble
// and sounds, the closures that feed it today's breaks and the reminder history, and the week's
// summaries over the same histories.

#include "App/AppDelegate.h"

#include "Activity/WeekSummaries.h"
#include "App/CatInteractions.h"
#include "App/CatMenuFocusAdapter.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Desktop/CatController.h"
#include "Desktop/OverlayPanelController.h"
#include "Focus/DesktopFocusCat.h"
#include "Focus/DoNotDisturbController.h"
#include "Focus/FocusController.h"
#include "Focus/FocusSettingsModel.h"
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Platform/AccessibilityAnnouncer.h"
#include "Platform/Log.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/SystemAppearance.h"
#include "Reminders/JSONFileHistoryStore.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"
#include "Sounds/CatSounds.h"
#include "Today/TodayProgress.h"

#include <QPointer>

namespace whiskerly {

void AppDelegate::buildFocus() {
    qCDebug(Log::launch).noquote() << "Launch step:" << "focus";
    QPointer<AppDelegate> self(this);
    // Beside the reminder history, as "focus-history.json".
    focusHistory_ = std::make_unique<JSONFileFocusHistoryStore>(environment_.historyDirectory, clock_.now());

    // The cat as the reminders see it; without one, focus messages go out as notifications.
    if (catController_) {
        DesktopFocusCat::Sight sight;
        sight.onlyActiveSpace = [self] {
            return self && self->overlayController_ && self->overlayController_->onlyActiveSpace();
        };
        sight.isOnActiveDesktop = [self] {
            if (!self || !self->overlayController_ || !self->desktop_) return true;
            return self->desktop_->windowing->isOnActiveDesktop(self->overlayController_->panel().winId());
        };
        sight.hasBubbles = [self] { return self && self->drawnBubbles_; };
        focusCat_ = std::make_unique<DesktopFocusCat>(*catController_, std::move(sight),
                                                      [self]() -> QWidget* { return self ? self->catWindow() : nullptr; });
    } else {
        focusCat_ = std::make_unique<AbsentFocusCat>();
    }

    BubblePresenterServices bubbles{bubbleStage_.get(), bubbleGate_.get(), drawnBubbles_.get(), announcer_.get(),
                                    systemAppearance_.get(), {}, {}};
    if (drawnBubbles_) bubbles.panels = drawnBubbles_->environment();
    focusController_ = std::make_unique<FocusController>(
        *settingsStore_, *focusHistory_, *reminderCoordinator_, *focusCat_, *notifications_, calendar_, clock_,
        FocusController::Signals{sessionEvents_.get(), idleTime_.get()}, std::move(bubbles));
    focusSettings_ = std::make_unique<FocusSettingsModel>(*settingsStore_, *dnd_);
    focusController_->playSound = [self](SoundChoice choice) {
        if (self && self->sounds_) self->sounds_->play(choice);
    };
    focusController_->reminderBubbleOnScreen = [self] {
        return self && self->reminderBubble_ && self->reminderBubble_->isOnScreen();
    };
    // Do Not Disturb follows the focus when the option is on and its command is installed. Off
    // is asked every time: the controller switches off only what it switched on.
    focusController_->onFocusStarted = [self] {
        if (!self) return;
        const FocusSettings focus = self->settingsStore_->preferences().focus;
        if (focus.doNotDisturb && self->dnd_->isReady())
            self->dnd_->turnOn(focus.keepsCurrentFocus ? CurrentFocus::keep : CurrentFocus::replace);
    };
    focusController_->onFocusEnded = [self] {
        if (self) self->dnd_->turnOff();
    };
    focusController_->onPutOffBreak = [self] {
        if (self && self->catInteractions_) self->catInteractions_->showSadMoment(SadMoment::Trigger::putOffBreak);
    };
    focusController_->healthyDoneToday = [self] {
        if (!self || !self->reminderCoordinator_) return 0;
        const std::vector<ReminderEvent> events = self->reminderCoordinator_->eventsToday();
        const Date now = self->clock_.now();
        qint64 done = 0;
        for (const ReminderKind kind : ReminderKinds::allCases)
            done += TodayProgress::doneToday(kind, events, now, self->calendar_);
        return int(done);
    };
    focusController_->reminderHistory = [self] {
        return self && self->reminderCoordinator_
                   ? self->reminderCoordinator_->history().recent(FocusController::reminderHistoryLimit)
                   : std::vector<ReminderEvent>{};
    };
    catMenuFocus_ = std::make_unique<CatMenuFocusAdapter>(*focusController_);

    // The home page's and the share card's week: the focus history and the reminder history the
    // controller reads, its streak, and the home keys in the standard defaults domain.
    weekSummaries_ =
        std::make_unique<WeekSummaries>(*settingsStore_, *focusHistory_, standardDefaults_, calendar_, clock_);
    weekSummaries_->reminderHistory = focusController_->reminderHistory;
    weekSummaries_->focusStreak = [self] {
        return self && self->focusController_ ? self->focusController_->streak() : 0;
    };
}

}  // namespace whiskerly
