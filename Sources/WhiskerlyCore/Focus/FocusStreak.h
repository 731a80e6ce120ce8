#pragma once

#include "Focus/FocusSession.h"
#include "Focus/FocusStreakRecord.h"
#include "Focus/StreakCheer.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/StreakDays.h"
#include "Reminders/WorkSchedule.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace whiskerly {

// The rules of the focus streak: consecutive working days on which at least the streak goal of
// focus sessions was completed. Days off in the schedule never break a run. Pure functions on
// values; every day rule goes through the calendar given. A goal below 1 counts as 1.
namespace FocusStreak {

using StreakDays::milestones;
// A previous best (a run or a day's count) must be at least this before beating it is cheered.
inline constexpr int recordFloor = 3;
using StreakDays::maxDaysOffBetween;

struct Outcome {
    FocusStreakRecord record;
    std::optional<StreakCheer> cheer;
    bool operator==(const Outcome&) const = default;
};

struct NextMilestone {
    int milestone = 0;
    int daysLeft = 0;
    bool operator==(const NextMilestone&) const = default;
};

// A completed session at `now`; `completedToday` counts the completed sessions on that day,
// the one just finished included. One cheer at most: a record beats a milestone, a milestone
// beats the daily record.
Outcome completed(const FocusStreakRecord& record, Date now, int completedToday, int goal,
                  const WorkSchedule& schedule, const Calendar& calendar);

// The record the given history implies, with everything already reached marked as cheered.
FocusStreakRecord rebuilt(const std::vector<FocusSession>& sessions, int goal, const WorkSchedule& schedule,
                          const Calendar& calendar);

// The stored record made whole from recent history when it has no last day or no day count.
// A record without a last day takes the rebuilt run, but keeps its own best run and busiest day:
// recent history cannot know what came before it.
FocusStreakRecord restored(const FocusStreakRecord& stored, const std::vector<FocusSession>& recentSessions,
                           int goal, const WorkSchedule& schedule, const Calendar& calendar);

// The streak to show at `now`: 0 once a working day passed without counting.
int current(const FocusStreakRecord& record, Date now, const WorkSchedule& schedule, const Calendar& calendar);

// Today's count taken back (the goal was raised after today counted).
FocusStreakRecord uncounted(const FocusStreakRecord& record, Date now, const WorkSchedule& schedule,
                            const Calendar& calendar);

bool countsToday(const FocusStreakRecord& record, Date now, const Calendar& calendar);

// The one day-off rule of every streak, the break streaks' too.
using StreakDays::onlyDaysOffBetween;

std::optional<NextMilestone> nextMilestone(int streak);
// The streak as a share of the next milestone.
std::optional<double> milestoneFraction(int streak);

QString todayLine(int streak, bool countsToday, int completedToday, int goal, bool dayOff);
QString detailLine(int streak, int best, int goal, bool countsToday, bool dayOff, const QString& catName);

}  // namespace FocusStreak
}  // namespace whiskerly
