#pragma once

#include "Dashboard/WeeklyCard.h"
#include "Focus/FocusSession.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// One calendar week's reminders and focus sessions.
struct WeekStats {
    int offered = 0;   // distinct occurrences presented
    int taken = 0;     // distinct occurrences completed
    int sessions = 0;  // completed focus sessions that ended in the week

    // taken ÷ offered, capped at 1; 0 when nothing was offered.
    double fraction() const;

    bool operator==(const WeekStats&) const = default;
};

// Weekly figures and the cat's weekly recap line. Pure; events and sessions need no order, and
// repeated records of one occurrence count once.
namespace WeeklyProgress {

// The calendar week (from the calendar's first weekday) that contains `weekOf`, from its
// start up to the next week's start; a moment exactly at the turn counts in the new week.
WeekStats stats(Date weekOf, const std::vector<ReminderEvent>& events, const std::vector<FocusSession>& sessions,
                const Calendar& calendar);
// The highest `taken` of any calendar week before the one containing `before`; 0 for none.
int bestTaken(Date before, const std::vector<ReminderEvent>& events, const Calendar& calendar);
// The home page's card of this week, compared with last week; an empty name reads "your cat".
WeeklyCard card(const WeekStats& thisWeek, const WeekStats& lastWeek, const QString& catName);
// The recap of last week, or nothing when last week offered nothing. An odd `variant` picks
// the other wording (negative odd numbers count as even); "{, pal}" is left for the voice.
std::optional<QString> recap(const WeekStats& lastWeek, const WeekStats& weekBefore, int bestBefore, int variant);
// Due at a working moment when no recap was shown yet in the calendar week of `now`.
bool recapIsDue(Date now, std::optional<Date> lastShown, const std::function<bool(Date)>& isWorking,
                const Calendar& calendar);

}  // namespace WeeklyProgress

}  // namespace whiskerly
