#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderOccurrence.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/SchedulerEffect.h"
#include "Reminders/SchedulerEvent.h"
#include "Reminders/SchedulerSnapshot.h"
#include "Reminders/WorkSchedule.h"

#include <QUuid>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// The reminder state machine: decides when a stand, stretch or water reminder is due, which one
// is shown and what becomes of it. It owns no timer and reads no clock: the owner feeds it one
// event at a time with the current moment, carries out the returned effects in order and calls
// again (with `tick`) at `nextWakeup`. Single owner, one thread, never re-entered.
class ReminderScheduler {
public:
    // Least time between the start of one showing (or an early completion) and the next
    // presentation.
    static constexpr double minimumGap = 300;
    // How long a reminder sent for presentation may go unreported before it counts as not
    // shown, so that one lost report cannot stop every later reminder.
    static constexpr double pendingTimeout = 60;

    using MakeID = std::function<QUuid()>;

    // `calendar` is read at every working-hours question and must outlive the scheduler; the
    // owner keeps it in step with the system's time zone. Without `makeID`, ids are random.
    ReminderScheduler(ReminderSettings settings, WorkSchedule schedule, const Calendar& calendar,
                      MakeID makeID = {});
    ReminderScheduler(ReminderSettings, WorkSchedule, const Calendar&&, MakeID = {}) = delete;

    // Applies one event, then the evaluation pass; returns the effects in order.
    std::vector<SchedulerEffect> handle(const SchedulerEvent& event, Date now);
    // The next moment at which time alone changes something; may lie at or before `after`.
    std::optional<Date> nextWakeup(Date after) const;
    SchedulerSnapshot snapshot(Date now) const;

    const ReminderSettings& settings() const { return settings_; }
    const WorkSchedule& schedule() const { return schedule_; }
    std::optional<Date> pausedUntil() const { return pausedUntil_; }
    bool isHolding() const { return isHolding_; }

private:
    struct Runtime {
        std::optional<Date> nextDueAt;
        std::optional<QUuid> occurrenceID;  // reserved for the kind's next showing
        std::optional<Date> snoozedUntil;

        std::optional<Date> dueTime() const { return snoozedUntil ? snoozedUntil : nextDueAt; }
    };
    struct Active {
        ReminderOccurrence occurrence;
        std::optional<Date> presentedAt;  // absent while pending
        std::optional<Date> timeoutAt;
        Date pendingDeadline;  // when a pending showing counts as not shown
    };
    using Effects = std::vector<SchedulerEffect>;
    // The schedule's answers for a stretch of time: working hours change only at a boundary, so
    // both answers hold from `from` until `validUntil` while schedule and calendar stay the same.
    struct WorkingHours {
        Calendar calendar;
        std::vector<WorkDay> days;
        Date from;
        Date validUntil;
        bool working = false;
        std::optional<Date> boundary;
        bool boundaryTrusted = false;  // the search reached well past it
    };

    void apply(const SchedulerEvent& event, Date now, Effects& effects);
    void evaluate(Date now, Effects& effects);

    void answer(const QUuid& id, ReminderAction action, ReminderEventSource source, Date now, Effects& effects);
    void record(const ReminderOccurrence& occurrence, ReminderAction action, ReminderEventSource source, Date now,
                Effects& effects);
    void scheduleNext(ReminderKind kind, Date now);
    void interruptActive(Date now, DismissReason reason, Effects& effects);
    void suspend(Date now, Effects& effects);
    void resetIntervals(Date now, Effects& effects);
    void applySettings(const ReminderSettings& settings, const WorkSchedule& schedule, Date now, Effects& effects);

    const WorkingHours& workingHours(Date now) const;
    bool isWorking(Date now) const { return workingHours(now).working; }
    std::optional<Date> nextBoundary(Date after) const;
    bool isBlocked() const;
    Date gapEnd(Date now) const;
    std::optional<ReminderKind> oldestDueKind(Date now) const;
    double intervalSeconds(ReminderKind kind) const;
    bool isEnabled(ReminderKind kind) const { return settings_[kind].enabled; }
    Runtime& runtime(ReminderKind kind) { return runtime_[size_t(kind)]; }
    const Runtime& runtime(ReminderKind kind) const { return runtime_[size_t(kind)]; }

    ReminderSettings settings_;
    WorkSchedule schedule_;
    std::optional<Date> pausedUntil_;
    const Calendar& calendar_;
    MakeID makeID_;
    std::array<Runtime, 3> runtime_{};
    std::optional<Active> active_;
    std::optional<Date> lastPresentedAt_;
    std::optional<bool> wasWorking_;
    bool asleep_ = false;
    bool locked_ = false;
    bool idle_ = false;
    bool isHolding_ = false;
    mutable std::optional<WorkingHours> workingHours_;
};

}  // namespace whiskerly
