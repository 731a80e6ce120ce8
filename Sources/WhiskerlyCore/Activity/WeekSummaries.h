#pragma once

#include "Activity/ShareCard.h"
#include "Dashboard/LastWeekSummary.h"
#include "Dashboard/WeekGlance.h"
#include "Dashboard/WeeklyCard.h"
#include "Focus/FocusSession.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Reminders/ReminderEvent.h"
#include "Settings/AppPreferences.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

class FocusHistoryStore;
class SettingsStore;
class UserDefaults;

// The week's summaries for the home page and the share card: the week at a glance, the weekly
// card, the line about last week, the cat's display name and the share card's content. Nothing
// is cached: every read rebuilds its value from the settings, the reminder history and the focus
// sessions of the last 14 days. The first day of use and last week's summary are kept in the
// standard defaults domain. Main thread only, like the stores it reads.
class WeekSummaries {
public:
    static inline const QString firstDayKey = QStringLiteral("home.firstDay");
    static inline const QString lastWeekSummaryKey = QStringLiteral("home.lastWeekSummary");
    // How far back focus sessions are read.
    static constexpr double sessionWindow = 1'209'600;

    // Everything given must outlive this object; the owner keeps `calendar` in step with the
    // time zone.
    WeekSummaries(const SettingsStore& store, const FocusHistoryStore& focusHistory, UserDefaults& standardDefaults,
                  const Calendar& calendar, const Clock& clock);

    // --- set by the composition root ---
    // The recent reminder history; unset counts as empty.
    std::function<std::vector<ReminderEvent>()> reminderHistory;
    // The focus controller's current focus streak in days; unset counts as 0.
    std::function<int()> focusStreak;

    // The current calendar week of the enabled kinds of break, then focus when it is on. The
    // first read on a fresh install stores the first day of use.
    WeekGlance weekGlance();
    // This week against last week.
    WeeklyCard weeklyCard() const;
    // Last week's breaks against this week's; nothing before a week with anything in it. Stores
    // last week's summary the first time it is asked in a new week.
    std::optional<QString> lastWeekLine();
    // The stored name, or "Your Cat" when it is empty.
    QString catDisplayName() const;
    // The share card of this week; `everyBreakStreak` is the break statistics' streak in days,
    // `pick` the share counter.
    ShareCard::Content shareCard(int everyBreakStreak, int pick);
    // The daily wrap-up's question: this week's share card, without a streak, has done at least
    // 60 % of a target of at least one break.
    bool isGoodWeek();

private:
    // One read of the stores, shared by the steps of one summary.
    struct Reading {
        Date now;
        AppPreferences preferences;
        std::vector<ReminderEvent> events;
        std::vector<FocusSession> sessions;
    };
    Reading read() const;
    WeekGlance glanceOf(const Reading& reading);
    // The earliest completion of each occurrence, per kind, and the completed sessions' ends.
    static WeekGlance::Done weekDone(const Reading& reading);
    Date firstDay(const Reading& reading);

    const SettingsStore& store_;
    const FocusHistoryStore& focusHistory_;
    UserDefaults& defaults_;
    const Calendar& calendar_;
    const Clock& clock_;
};

}  // namespace whiskerly
