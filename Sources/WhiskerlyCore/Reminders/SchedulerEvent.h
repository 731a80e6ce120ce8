/*
 * Carries one input to the reminder state machine as a single value that can be copied, compared
 * and named. The payload is a variant: inputs with data have a struct each, while those without
 * data share the Signal enumeration. Callers build events through the static functions, which pick
 * the matching alternative, and name() reads it back. A new signal needs an enumerator, a function
 * here and a case in the name lookup.
 */
#pragma once

#include "Platform/Date.h"
#include "Reminders/IdleMonitor.h"
#include "Reminders/PresentationChannel.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WorkSchedule.h"

#include <QString>
#include <QUuid>
#include <variant>

namespace whiskerly {

// One input of the reminder state machine.
struct SchedulerEvent {
    struct Presented {
        QUuid id;
        PresentationChannel via = PresentationChannel::bubble;
        bool operator==(const Presented&) const = default;
    };
    // Done, Snoozed and Skipped hold the same two fields but stay separate types, because the type
    // alone tells the variant which answer was given.
    struct Done {
        QUuid id;
        ReminderEventSource source = ReminderEventSource::system;
        bool operator==(const Done&) const = default;
    };
    struct Snoozed {
        QUuid id;
        ReminderEventSource source = ReminderEventSource::system;
        bool operator==(const Snoozed&) const = default;
    };
    struct Skipped {
        QUuid id;
        ReminderEventSource source = ReminderEventSource::system;
        bool operator==(const Skipped&) const = default;
    };
    // Carries the complete settings and schedule rather than the differences, so a receiver can
    // replace both without merging.
    struct SettingsChanged {
        ReminderSettings settings;
        WorkSchedule schedule;
        bool operator==(const SettingsChanged&) const = default;
    };
    // Holds the end of the pause as a moment, not a length; ending it by an event is the separate
    // `resume` signal.
    struct Pause {
        Date until;
        bool operator==(const Pause&) const = default;
    };
    // Names a kind instead of an id, so it can be sent when there is no showing to refer to.
    struct CompletedEarly {
        ReminderKind kind = ReminderKind::stand;
        ReminderEventSource source = ReminderEventSource::system;
        bool operator==(const CompletedEarly&) const = default;
    };
    // The events without a payload.
    enum class Signal {
        // A visitor receives all of these as one Signal value and still has to tell the
        // enumerators apart itself.
        launched,
        tick,
        resume,
        willSleep,
        didWake,
        locked,
        unlocked,
        idleBegan,
        idleEnded,
        clockChanged,
        holdBegan,
        holdEnded,
    };

    using Payload = std::variant<Presented, Done, Snoozed, Skipped, SettingsChanged, Pause, CompletedEarly, Signal>;
    Payload payload;

    // The outer braces fill `payload` and the inner type selects the alternative. The type must be
    // written out, since an id with a source would fit several of them.
    static SchedulerEvent presented(QUuid id, PresentationChannel via) { return {Presented{id, via}}; }
    static SchedulerEvent done(QUuid id, ReminderEventSource source) { return {Done{id, source}}; }
    static SchedulerEvent snoozed(QUuid id, ReminderEventSource source) { return {Snoozed{id, source}}; }
    static SchedulerEvent skipped(QUuid id, ReminderEventSource source) { return {Skipped{id, source}}; }
    // Both records are taken by value and moved on, which spares a second copy of the schedule's
    // list of days.
    static SchedulerEvent settingsChanged(ReminderSettings settings, WorkSchedule schedule) {
        return {SettingsChanged{std::move(settings), std::move(schedule)}};
    }
    static SchedulerEvent pause(Date until) { return {Pause{until}}; }
    static SchedulerEvent completedEarly(ReminderKind kind, ReminderEventSource source) {
        return {CompletedEarly{kind, source}};
    }
    static SchedulerEvent launched() { return {Signal::launched}; }
    static SchedulerEvent tick() { return {Signal::tick}; }
    static SchedulerEvent resume() { return {Signal::resume}; }
    static SchedulerEvent willSleep() { return {Signal::willSleep}; }
    static SchedulerEvent didWake() { return {Signal::didWake}; }
    static SchedulerEvent locked() { return {Signal::locked}; }
    static SchedulerEvent unlocked() { return {Signal::unlocked}; }
    static SchedulerEvent idleBegan() { return {Signal::idleBegan}; }
    static SchedulerEvent idleEnded() { return {Signal::idleEnded}; }
    static SchedulerEvent clockChanged() { return {Signal::clockChanged}; }
    static SchedulerEvent holdBegan() { return {Signal::holdBegan}; }
    static SchedulerEvent holdEnded() { return {Signal::holdEnded}; }
    // The idle monitor's edges.
    static SchedulerEvent from(IdleChange change) {
        // Any change other than `idleBegan` is reported as the end of idleness.
        return change == IdleChange::idleBegan ? idleBegan() : idleEnded();
    }

    // The event's name, for log lines.
    QString name() const;

    // Compares the held type first and then its fields, so done and skipped with the same id and
    // source are not equal.
    bool operator==(const SchedulerEvent&) const = default;
};

}  // namespace whiskerly
