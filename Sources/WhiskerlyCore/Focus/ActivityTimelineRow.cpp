/*
 * Answers a timeline row's time and id by testing for a reminder first, which leaves the focus
 * session as the variant's other alternative.
 */
#include "Focus/ActivityTimelineRow.h"

#include "Platform/Json.h"

namespace whiskerly {

Date ActivityTimelineRow::date() const {
    if (const auto* event = reminderEvent()) return event->timestampUTC;
    return std::get<FocusSession>(entry).end;
}

QString ActivityTimelineRow::id() const {
    if (const auto* event = reminderEvent()) return QStringLiteral("r-") + Json::uuidText(event->eventID);
    return QStringLiteral("f-") + Json::uuidText(std::get<FocusSession>(entry).id);
}

}  // namespace whiskerly
