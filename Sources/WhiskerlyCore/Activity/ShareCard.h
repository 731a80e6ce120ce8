#pragma once

#include "Dashboard/WeekGlance.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// The weekly share picture's rules: every text it shows, worked out from this week's glance and
// a few figures, and the picture's file name. Pure; fixed English, plain decimal numbers.
namespace ShareCard {

// One kind of break's figure of the week.
struct Habit {
    ReminderKind kind = ReminderKind::stand;
    QString text;  // "3 stretches"

    bool operator==(const Habit&) const = default;
};

// The one streak the card shows.
struct Streak {
    enum class Kind { focus, everyBreak };

    Kind kind = Kind::focus;
    QString text;  // "4-day focus streak"

    bool operator==(const Streak&) const = default;
};

// Everything the picture says.
struct Content {
    QString title;
    QString dates;  // "Dec 8 – 12"
    std::optional<Streak> streak;
    int breaksDone = 0;
    int breaksTarget = 0;  // what the week asks for so far
    QString line;
    std::vector<Habit> habits;  // one per break row of the glance, in its order
    std::optional<QString> focusLine;
    QString stamp;  // when it was made; carried along, not drawn

    // "of 12 breaks", or just "breaks" / "break" when there is no target or it was passed.
    QString breaksAfterNumber() const;
    // "7 of 12 breaks", "14 breaks".
    QString breaksText() const;

    bool operator==(const Content&) const = default;
};

// `pick` is the share counter; the content does not depend on it.
Content content(const WeekGlance& glance, const QString& catName, int focusSessions, double focusedSeconds,
                int focusStreak, int everyBreakStreak, bool isBestWeek, int pick, Date now, const Calendar& calendar);

// At least 60 % of a target of at least one break.
bool isGoodWeek(int done, int target);

// The whole goal once it is met, else what the days so far ask for.
int target(const WeekGlance::Row& row);
// The longer streak of at least 2 days; a tie goes to focus.
std::optional<Streak> streak(int focus, int everyBreak);
// An empty name reads "my cat"; a name of blanks stays as typed.
QString title(int done, int target, const QString& catName, bool isBestWeek);
// The start of the calendar week to today, with the year when `year` is set.
QString dates(Date now, const Calendar& calendar, bool year);
// "3 focus sessions · 1 h 15 m"; nothing without a session.
std::optional<QString> focusLine(int sessions, double seconds);
// "2026.12.15 · 02.45am".
QString stamp(Date now, const Calendar& calendar);
// "mewtide-week-update-2026-03-05-0907.png", the moment's local time on a 24-hour clock.
QString fileName(Date at, const Calendar& calendar);

}  // namespace ShareCard

}  // namespace whiskerly
