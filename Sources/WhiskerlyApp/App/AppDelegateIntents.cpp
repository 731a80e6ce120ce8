// The composition root's side of requests from outside (the command line, scripts, other
// programs on the session bus): the bridge the intents service answers through, the state its
// replies are worded from, and the actions it has carried out.

#include "App/AppDelegate.h"

#include "Desktop/CatController.h"
#include "Focus/FocusController.h"
#include "Intents/IntentsService.h"
#include "Intents/MewtideActions.h"
#include "Platform/Overloaded.h"
#include "Reminders/HealthyStatsModel.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"
#include "Theme/AppClock.h"

#include <QPointer>

namespace whiskerly {

void AppDelegate::installSiriActions() {
    if (!environment_.intents) return;
    qCDebug(Log::launch).noquote() << "Launch step:" << "siri actions";
    QPointer<AppDelegate> self(this);
    environment_.intents->install(MewtideActions(
        [self] {
            const auto state = self ? self->siriState() : std::nullopt;
            return state.value_or(SiriState{});
        },
        [self](const SiriAction& action) { return self && self->performSiriAction(action); },
        // The clock format of every window, without seconds, in the user's zone.
        [self](Date date) {
            if (self && self->appClock_) return self->appClock_->timeText(date, false, self->calendar_.timeZone());
            return timeText(ClockFormat::system, date, false, QLocale(), QTimeZone::systemTimeZone());
        }));
}

std::optional<SiriState> AppDelegate::siriState() {
    // A launch without a desktop cat answers too: the cat then reads as shown.
    if (!settingsStore_ || !reminderCoordinator_ || !focusController_) return std::nullopt;
    const AppPreferences preferences = settingsStore_->preferences();
    // Today's counts include a break logged a moment ago.
    if (healthyStats_) healthyStats_->refresh();
    focusController_->refreshToday();

    SiriState state;
    state.pomodoroOn = preferences.focus.enabled;
    state.focusPhase = focusController_->phase();
    state.focusMinutesLeft = SiriState::minutesLeft(focusController_->remaining());
    state.focusMinutes = focusController_->configuration().focusMinutes;
    state.pausedUntil =
        reminderCoordinator_->scheduler().snapshot(reminderCoordinator_->clock().now()).pausedUntil;
    for (const ReminderKind kind : ReminderKinds::allCases) {
        if (preferences.reminders[kind].enabled) state.enabledKinds.insert(kind);
        state.goals[kind] = preferences.reminders[kind].dailyGoal;
    }
    if (healthyStats_) state.doneToday = healthyStats_->today();
    state.focusSessionsToday = focusController_->todayCompleted();
    state.focusStreak = focusController_->streak();
    state.catName = preferences.catName;
    // Hidden for a full-screen window or safe mode still reads as shown.
    state.catHidden = catController_ && catController_->visibility().userHidden;
    return state;
}

// Each answer is the effect seen afterwards, so a request that changed nothing is not reported
// as done; a missing controller does nothing and answers false.
bool AppDelegate::performSiriAction(const SiriAction& action) {
    const auto paused = [this] {
        return reminderCoordinator_->scheduler().snapshot(reminderCoordinator_->clock().now()).pausedUntil.has_value();
    };
    return std::visit(
        Overloaded{
            [&](const SiriActions::LogBreak& log) {
                return reminderCoordinator_ && reminderCoordinator_->doNow(log.kind);
            },
            [&](const SiriActions::StartFocus&) {
                if (!focusController_) return false;
                focusController_->start();
                return focusController_->phase() == FocusPhase::focus;
            },
            [&](const SiriActions::StopFocus&) {
                if (!focusController_) return false;
                focusController_->stop();
                return focusController_->phase() == FocusPhase::idle;
            },
            [&](const SiriActions::PauseReminders& pause) {
                if (!reminderCoordinator_) return false;
                if (pause.hours)
                    reminderCoordinator_->pauseFor(*pause.hours);
                else
                    reminderCoordinator_->pauseForChosenLength();
                return paused();
            },
            [&](const SiriActions::ResumeReminders&) {
                if (!reminderCoordinator_) return false;
                reminderCoordinator_->resume();
                return !paused();
            },
            [](const SiriActions::HowsMyDay&) { return true; },
            [&](const SiriActions::ShowCat&) {
                if (!catController_) return false;
                catController_->interrupt(CatInterrupts::Show{});
                return !catController_->visibility().userHidden;
            },
            [&](const SiriActions::HideCat&) {
                if (!catController_) return false;
                catController_->interrupt(CatInterrupts::Hide{});
                return catController_->visibility().userHidden;
            },
        },
        action);
}

}  // namespace whiskerly
