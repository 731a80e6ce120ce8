#pragma once

#include "Focus/FocusSession.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"

#include <QString>
#include <variant>

namespace whiskerly {

// One row of the activity timeline: a reminder answer or a focus session.
struct ActivityTimelineRow {
    std::variant<ReminderEvent, FocusSession> entry;

    static ActivityTimelineRow reminder(const ReminderEvent& event) { return {event}; }
    static ActivityTimelineRow focus(const FocusSession& session) { return {session}; }

    const ReminderEvent* reminderEvent() const { return std::get_if<ReminderEvent>(&entry); }
    const FocusSession* focusSession() const { return std::get_if<FocusSession>(&entry); }

    // The event's time or the session's end.
    Date date() const;
    // "r-" or "f-" before the upper-case UUID, so ids stay unique across both histories.
    QString id() const;

    bool operator==(const ActivityTimelineRow&) const = default;
};

}  // namespace whiskerly
