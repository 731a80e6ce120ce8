#pragma once

#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderOccurrence.h"

#include <QUuid>
#include <variant>

namespace whiskerly {

// Why a showing is taken down.
enum class DismissReason { resolved, timedOut, interrupted, cancelled };

QString toString(DismissReason reason);

// One output of the reminder state machine, carried out by its owner in list order.
struct SchedulerEffect {
    // Show this reminder.
    struct Present {
        ReminderOccurrence occurrence;
        bool operator==(const Present&) const = default;
    };
    // Take that showing down.
    struct Dismiss {
        QUuid id;
        DismissReason reason = DismissReason::resolved;
        bool operator==(const Dismiss&) const = default;
    };
    // Append this event to the history.
    struct Record {
        ReminderEvent event;
        bool operator==(const Record&) const = default;
    };

    using Payload = std::variant<Present, Dismiss, Record>;
    Payload payload;

    static SchedulerEffect present(ReminderOccurrence occurrence) { return {Present{occurrence}}; }
    static SchedulerEffect dismiss(QUuid id, DismissReason reason) { return {Dismiss{id, reason}}; }
    static SchedulerEffect record(ReminderEvent event) { return {Record{std::move(event)}}; }

    const Present* asPresent() const { return std::get_if<Present>(&payload); }
    const Dismiss* asDismiss() const { return std::get_if<Dismiss>(&payload); }
    const Record* asRecord() const { return std::get_if<Record>(&payload); }

    bool operator==(const SchedulerEffect&) const = default;
};

}  // namespace whiskerly
