/*
 * Turns each event into a list of effects in two passes: apply changes the state for the event,
 * then evaluate handles what time alone brings, such as the end of a pause, a working-hours
 * change, a timeout or a new showing. A showing moves from its kind's runtime entry into active_
 * as pending, becomes presented when the owner reports it, and leaves by an answer, a timeout or
 * an interruption. Evaluation does nothing until the launched signal has set wasWorking_.
 */
#include "Reminders/ReminderScheduler.h"

#include "Platform/Log.h"
#include "Platform/Overloaded.h"

#include <algorithm>

namespace whiskerly {

// pausedUntil_ reads the member schedule_, not the moved-from parameter, which works because
// schedule_ is declared first. An empty makeID is replaced because calling an empty std::function
// throws.
ReminderScheduler::ReminderScheduler(ReminderSettings settings, WorkSchedule schedule, const Calendar& calendar,
                                     MakeID makeID)
    : settings_(std::move(settings)),
      schedule_(std::move(schedule)),
      pausedUntil_(schedule_.pausedUntil),
      calendar_(calendar),
      makeID_(makeID ? std::move(makeID) : MakeID([] { return QUuid::createUuid(); })) {}

// Evaluation follows every event, so even a signal that only flips a flag, such as holdEnded, can
// return a presentation in the same call.
std::vector<SchedulerEffect> ReminderScheduler::handle(const SchedulerEvent& event, Date now) {
    Effects effects;
    apply(event, now, effects);
    evaluate(now, effects);
    return effects;
}

// MARK: - Events

void ReminderScheduler::apply(const SchedulerEvent& event, Date now, Effects& effects) {
    using Signal = SchedulerEvent::Signal;
    std::visit(
        Overloaded{
            [&](const SchedulerEvent::Presented& e) {
                // A report counts only for the pending showing and only once; a repeated one would
                // restart the timeout and write a second presented record.
                if (!active_ || active_->occurrence.id != e.id || active_->presentedAt) return;
                active_->presentedAt = now;
                if (e.via == PresentationChannel::notification) {
                    // A notification counts as missed only after a whole interval of its kind: 45
                    // minutes give 2700 seconds.
                    active_->timeoutAt = now + intervalSeconds(active_->occurrence.kind);
                } else if (const auto seconds = whiskerly::seconds(settings_.bubbleDuration)) {
                    // The call above is qualified because the new local variable already hides the
                    // function of the same name in its own initializer.
                    active_->timeoutAt = now + *seconds;
                } else {
                    // Without a timeout the showing ends only by an answer or an interruption, and
                    // no other reminder is presented meanwhile.
                    active_->timeoutAt.reset();
                }
                lastPresentedAt_ = now;
                record(active_->occurrence, ReminderAction::presented, ReminderEventSource::system, now, effects);
            },
            [&](const SchedulerEvent::Done& e) { answer(e.id, ReminderAction::completed, e.source, now, effects); },
            [&](const SchedulerEvent::Snoozed& e) { answer(e.id, ReminderAction::snoozed, e.source, now, effects); },
            [&](const SchedulerEvent::Skipped& e) { answer(e.id, ReminderAction::skipped, e.source, now, effects); },
            [&](const SchedulerEvent::SettingsChanged& e) { applySettings(e.settings, e.schedule, now, effects); },
            [&](const SchedulerEvent::Pause& e) {
                // An end at or before now is cleared again by evaluate in the same call once
                // launched, but the current showing has been interrupted by then.
                pausedUntil_ = e.until;
                suspend(now, effects);
            },
            [&](const SchedulerEvent::CompletedEarly& e) {
                if (!isEnabled(e.kind)) return;
                if (active_ && active_->occurrence.kind == e.kind) {
                    answer(active_->occurrence.id, ReminderAction::completed, e.source, now, effects);
                    return;
                }
                // A break logged with no reminder of its kind on screen gets an occurrence of its own.
                const QUuid occurrenceID = makeID_();
                record({occurrenceID, e.kind}, ReminderAction::completed, e.source, now, effects);
                scheduleNext(e.kind, now);
                lastPresentedAt_ = now;
            },
            [&](Signal signal) {
                switch (signal) {
                case Signal::launched:
                    // Set before the reset so that evaluate, running right after, sees no change
                    // of working hours and does not reset a second time.
                    wasWorking_ = isWorking(now);
                    resetIntervals(now, effects);
                    break;
                case Signal::tick: break;
                case Signal::resume:
                    // A resume without a pause must not restart the running intervals.
                    if (!pausedUntil_) break;
                    pausedUntil_.reset();
                    resetIntervals(now, effects);
                    break;
                case Signal::willSleep:
                    asleep_ = true;
                    suspend(now, effects);
                    break;
                case Signal::didWake:
                    asleep_ = false;
                    // Idle is cleared as well, so reminders do not stay blocked if no idleEnded
                    // arrives for idle time that began before the sleep.
                    idle_ = false;
                    resetIntervals(now, effects);
                    break;
                case Signal::locked:
                    locked_ = true;
                    suspend(now, effects);
                    break;
                case Signal::unlocked:
                    locked_ = false;
                    idle_ = false;
                    resetIntervals(now, effects);
                    break;
                // Idle only blocks new showings; one already on screen stays and can still time
                // out.
                case Signal::idleBegan: idle_ = true; break;
                case Signal::idleEnded:
                    idle_ = false;
                    resetIntervals(now, effects);
                    break;
                case Signal::clockChanged:
                    // A gap measured on the old clock means nothing on the new one; the due times
                    // are restarted for the same reason.
                    lastPresentedAt_.reset();
                    resetIntervals(now, effects);
                    break;
                case Signal::holdBegan:
                    // Due times survive a hold. A showing presented at 10:00 and interrupted at
                    // 10:01 is still due, so it can come back with a new id from 10:05, once the
                    // hold is over.
                    isHolding_ = true;
                    interruptActive(now, DismissReason::interrupted, effects);
                    break;
                case Signal::holdEnded: isHolding_ = false; break;
                }
            },
        },
        event.payload);
}

void ReminderScheduler::answer(const QUuid& id, ReminderAction action, ReminderEventSource source, Date now,
                               Effects& effects) {
    // Answers to anything but the current showing are dropped, so a second click cannot resolve it
    // twice. A pending showing can be answered too.
    if (!active_ || active_->occurrence.id != id) return;
    const ReminderOccurrence occurrence = active_->occurrence;
    record(occurrence, action, source, now, effects);
    effects.push_back(SchedulerEffect::dismiss(occurrence.id, DismissReason::resolved));
    if (action == ReminderAction::snoozed) {
        // The due time and the reserved id stay: the same occurrence comes back after the snooze.
        runtime(occurrence.kind).snoozedUntil = now + double(settings_.snoozeMinutes) * 60.0;
    } else {
        scheduleNext(occurrence.kind, now);
    }
    // Reset last: CompletedEarly passes an id that lives inside active_, so id must not be read
    // after this.
    active_.reset();
}

// makeID_ supplies record ids as well as occurrence ids, so each record uses up one id of a
// supplied generator.
void ReminderScheduler::record(const ReminderOccurrence& occurrence, ReminderAction action,
                               ReminderEventSource source, Date now, Effects& effects) {
    effects.push_back(SchedulerEffect::record(
        ReminderEvent{makeID_(), occurrence.id, occurrence.kind, now, action, source}));
}

// MARK: - Shared steps

double ReminderScheduler::intervalSeconds(ReminderKind kind) const {
    return double(settings_[kind].intervalMinutes) * 60.0;
}

// Replaces the whole entry: the interval counts from now, not from the old due time, and a
// reserved id or snooze is dropped. A disabled kind ends up with no due time.
void ReminderScheduler::scheduleNext(ReminderKind kind, Date now) {
    Runtime next;
    if (isEnabled(kind)) next.nextDueAt = now + intervalSeconds(kind);
    runtime(kind) = next;
}

// Ends the current showing without an answer. Only a presented one leaves an interrupted record
// and passes on the given reason; a pending one is dismissed as cancelled with no record. The
// kind's regular due time stays, so it remains overdue unless the caller restarts it.
void ReminderScheduler::interruptActive(Date now, DismissReason reason, Effects& effects) {
    if (!active_) return;
    const Active ended = *active_;
    if (ended.presentedAt)
        record(ended.occurrence, ReminderAction::interrupted, ReminderEventSource::system, now, effects);
    effects.push_back(
        SchedulerEffect::dismiss(ended.occurrence.id, ended.presentedAt ? reason : DismissReason::cancelled));
    auto& kindRuntime = runtime(ended.occurrence.kind);
    kindRuntime.occurrenceID.reset();
    kindRuntime.snoozedUntil.reset();
    active_.reset();
}

// Clears snoozes and reserved ids of the kinds not on screen too, so no old occurrence returns
// later. Regular due times stay here; resuming, waking, unlocking and the end of a pause restart
// them.
void ReminderScheduler::suspend(Date now, Effects& effects) {
    interruptActive(now, DismissReason::interrupted, effects);
    for (auto& kindRuntime : runtime_) {
        kindRuntime.occurrenceID.reset();
        kindRuntime.snoozedUntil.reset();
    }
}

// Starts every enabled kind afresh: a 60-minute kind reset at 09:00 is due at 10:00. Outside
// working hours the entries are left empty, and evaluate calls this again when working hours
// begin.
void ReminderScheduler::resetIntervals(Date now, Effects& effects) {
    interruptActive(now, DismissReason::interrupted, effects);
    const bool working = isWorking(now);
    for (auto kind : ReminderKinds::allCases) {
        Runtime next;
        if (working && isEnabled(kind)) next.nextDueAt = now + intervalSeconds(kind);
        runtime(kind) = next;
    }
}

void ReminderScheduler::applySettings(const ReminderSettings& settings, const WorkSchedule& schedule, Date now,
                                      Effects& effects) {
    // Kept for the comparison below, since scheduleNext must already read the new settings.
    const ReminderSettings old = settings_;
    settings_ = settings;
    // The stored pause end follows the schedule only at construction.
    schedule_ = schedule;
    // Before launch the values are only stored; the launched signal builds the due times from
    // them.
    if (!wasWorking_) return;
    for (auto kind : ReminderKinds::allCases) {
        // An unchanged kind keeps its running interval and its showing. A changed schedule is left
        // to evaluate, which compares the working state with wasWorking_.
        if (old[kind] == settings_[kind]) continue;
        if (active_ && active_->occurrence.kind == kind) interruptActive(now, DismissReason::cancelled, effects);
        if (isWorking(now))
            scheduleNext(kind, now);
        else
            runtime(kind) = Runtime{};
    }
}

// MARK: - Working hours

const ReminderScheduler::WorkingHours& ReminderScheduler::workingHours(Date now) const {
    // The lower limit matters because the clock can be set back. The cache holds its own copy of
    // the calendar, since calendar_ refers to an object the owner may change.
    const auto& cached = workingHours_;
    if (cached && cached->from <= now && now < cached->validUntil && cached->days == schedule_.days &&
        cached->calendar == calendar_)
        return *cached;
    WorkingHours hours{calendar_, schedule_.days, now, now, schedule_.isWorking(now, calendar_), std::nullopt, false};
    hours.boundary = schedule_.nextBoundary(now, calendar_);
    // The boundary search looks some days ahead; trust the answers only well inside that range.
    constexpr double trustedStretch = 2 * 86400.0;
    // A boundary five hours ahead keeps the answer for five hours, one three days ahead for two
    // days.
    hours.validUntil = hours.boundary ? std::min(*hours.boundary, now + trustedStretch) : now + trustedStretch;
    // With no boundary, or one seven or more days away, nextBoundary asks the schedule again
    // instead of using the cached result.
    hours.boundaryTrusted = hours.boundary && *hours.boundary - now < 7 * 86400.0;
    workingHours_ = std::move(hours);
    return *workingHours_;
}

std::optional<Date> ReminderScheduler::nextBoundary(Date after) const {
    const auto& hours = workingHours(after);
    return hours.boundaryTrusted ? hours.boundary : schedule_.nextBoundary(after, calendar_);
}

// MARK: - Evaluation

bool ReminderScheduler::isBlocked() const {
    // Comparing with true makes an unset wasWorking_ block as well, not just time outside working
    // hours.
    return pausedUntil_.has_value() || asleep_ || locked_ || idle_ || isHolding_ || wasWorking_ != true;
}

Date ReminderScheduler::gapEnd(Date now) const {
    // A last showing later than now (the clock was set back) imposes no gap.
    if (lastPresentedAt_ && *lastPresentedAt_ <= now) return *lastPresentedAt_ + minimumGap;
    return Date::distantPast();
}

std::optional<ReminderKind> ReminderScheduler::oldestDueKind(Date now) const {
    std::optional<ReminderKind> oldest;
    std::optional<Date> oldestDue;
    for (auto kind : ReminderKinds::allCases) {
        if (!isEnabled(kind)) continue;
        const auto due = runtime(kind).dueTime();
        if (!due || *due > now) continue;
        // Strictly earlier only: a tie goes to the kind listed first.
        if (!oldestDue || *due < *oldestDue) {
            oldest = kind;
            oldestDue = due;
        }
    }
    return oldest;
}

// The order matters: the end of a pause and a working-hours change may end the showing or restart
// intervals, so they come before its deadlines, and a new showing is chosen last.
void ReminderScheduler::evaluate(Date now, Effects& effects) {
    if (!wasWorking_) return;

    if (pausedUntil_ && now >= *pausedUntil_) {
        pausedUntil_.reset();
        resetIntervals(now, effects);
    }

    const bool working = isWorking(now);
    if (working != *wasWorking_) {
        wasWorking_ = working;
        if (working) {
            resetIntervals(now, effects);
        } else {
            suspend(now, effects);
            // No due time survives outside working hours.
            runtime_.fill(Runtime{});
        }
    }

    if (active_) {
        if (active_->timeoutAt && now >= *active_->timeoutAt) {
            const ReminderOccurrence missed = active_->occurrence;
            record(missed, ReminderAction::missed, ReminderEventSource::system, now, effects);
            effects.push_back(SchedulerEffect::dismiss(missed.id, DismissReason::timedOut));
            scheduleNext(missed.kind, now);
            // With active_ empty, the steps below may present another due kind in this same pass
            // if the gap is over.
            active_.reset();
        } else if (!active_->presentedAt && now >= active_->pendingDeadline) {
            qCWarning(Log::reminders).noquote()
                << QStringLiteral("Reminder %1 was not reported shown within %2 s; treating it as not shown")
                       .arg(toString(active_->occurrence.kind))
                       .arg(pendingTimeout);
            // The due time stays, so unless something blocks it, this same pass presents the
            // oldest due kind again under a new id.
            interruptActive(now, DismissReason::cancelled, effects);
        }
    }

    if (isBlocked()) return;
    if (active_) return;
    // The gap delays a reminder and does not drop it: after a showing at 10:00, one due at 10:02
    // waits until 10:05.
    if (lastPresentedAt_ && *lastPresentedAt_ <= now && now < *lastPresentedAt_ + minimumGap) return;

    const auto kind = oldestDueKind(now);
    if (!kind) return;
    auto& kindRuntime = runtime(*kind);
    // An id already reserved belongs to a snoozed occurrence coming back. A new one is stored in
    // the entry so that a later snooze can keep it.
    if (!kindRuntime.occurrenceID) kindRuntime.occurrenceID = makeID_();
    const ReminderOccurrence occurrence{*kindRuntime.occurrenceID, *kind};
    active_ = Active{occurrence, std::nullopt, std::nullopt, now + pendingTimeout};
    effects.push_back(SchedulerEffect::present(occurrence));
}

// MARK: - Readers

std::optional<Date> ReminderScheduler::nextWakeup(Date after) const {
    std::optional<Date> earliest;
    const auto consider = [&earliest](std::optional<Date> candidate) {
        if (candidate && (!earliest || *candidate < *earliest)) earliest = candidate;
    };
    if (active_) {
        consider(active_->timeoutAt);
        if (!active_->presentedAt) consider(active_->pendingDeadline);
    }
    consider(pausedUntil_);
    if (wasWorking_) consider(nextBoundary(after));
    // Due times cannot cause a showing while one is active or reminders are blocked; counting them
    // would wake the owner for moments already past.
    if (!active_ && !isBlocked()) {
        const Date gap = gapEnd(after);
        for (auto kind : ReminderKinds::allCases) {
            if (!isEnabled(kind)) continue;
            if (const auto due = runtime(kind).dueTime()) consider(std::max(*due, gap));
        }
    }
    return earliest;
}

SchedulerSnapshot ReminderScheduler::snapshot(Date now) const {
    SchedulerSnapshot snapshot;
    const Date gap = active_ ? Date::distantPast() : gapEnd(now);
    for (auto kind : ReminderKinds::allCases) {
        if (!isEnabled(kind)) continue;
        const auto due = runtime(kind).dueTime();
        if (!due) continue;
        snapshot.dueTimes[kind] = std::max(*due, gap);
        // The kind on screen keeps its entry in dueTimes but cannot be the next reminder.
        if (active_ && active_->occurrence.kind == kind) continue;
        if (!snapshot.next || *due < snapshot.next->dueAt) snapshot.next = NextReminder{kind, *due};
    }
    if (active_) {
        snapshot.active = active_->occurrence;
        snapshot.activeIsPresented = active_->presentedAt.has_value();
    }
    snapshot.pausedUntil = pausedUntil_;
    snapshot.isWithinWorkingHours = isWorking(now);
    snapshot.isHolding = isHolding_;
    return snapshot;
}

}  // namespace whiskerly
