#pragma once

#include "Reminders/ReminderEvent.h"

#include <QUuid>

namespace whiskerly::testing {

// A history event with fresh ids unless an occurrence is given.
inline ReminderEvent historyEvent(ReminderKind kind, ReminderAction action, Date at,
                                  QUuid occurrence = QUuid::createUuid()) {
    ReminderEvent e;
    e.eventID = QUuid::createUuid();
    e.occurrenceID = occurrence;
    e.kind = kind;
    e.action = action;
    e.timestampUTC = at;
    return e;
}

}  // namespace whiskerly::testing
