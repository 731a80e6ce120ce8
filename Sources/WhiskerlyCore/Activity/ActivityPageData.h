#pragma once

#include "Focus/FocusSession.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WorkSchedule.h"
#include "Settings/ClockFormat.h"
#include "Today/ActivitySummary.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

// The activity page's two views of the history: today by hour, or the last seven days by day.
enum class ActivityRange { day, week };

namespace ActivityRanges {
inline constexpr std::array<ActivityRange, 2> allCases{ActivityRange::day, ActivityRange::week};
}

// "Day" or "Week".
QString toString(ActivityRange range);

// One stacked piece of a break bar: the breaks of one kind done in one slot (1 or more).
struct ActivitySegment {
    int slot = 0;
    ReminderKind kind = ReminderKind::stand;
    qint64 count = 0;

    // "14-stretch": unique per slot and kind.
    QString id() const;
    bool operator==(const ActivitySegment&) const = default;
};

// One row of the by-reminder card.
struct ActivityReminderRow {
    ReminderKind kind = ReminderKind::stand;
    ActivityActionCounts counts;
    qint64 goal = 0;
    bool enabled = true;
    qint64 bestDay = 0;
    // "3 of 4", "4 of 4 ✓", or "3 done, reminder off".
    QString countText;
    // 1, or 0.6 for a kind switched off.
    double opacity = 1;
    // done / goal, capped at 1; 0 without a goal.
    double fraction = 0;
    std::optional<QString> historyLine;
    QString spokenLabel;

    bool operator==(const ActivityReminderRow&) const = default;
};

// One row of the timeline with its texts.
struct ActivityTimelineEntry {
    QString id;
    Date date;
    // The event's kind; none for a focus session.
    std::optional<ReminderKind> kind;
    // The kind's name, or the session's "Focus 25 min, completed".
    QString title;
    // "Snoozed", "Done", ...; empty for a focus session.
    QString word;
    QString timeText;
    QString spokenLabel;

    bool operator==(const ActivityTimelineEntry&) const = default;
};

// Everything the activity page shows, computed at once from its inputs; the page builds one per
// redraw and updates only what differs from the last one. Pure: no clock, no zone of its own.
//
// Slots are hours of today in the day range (`firstSlot` to `lastSlot`, the working hours widened
// to any activity) and day indexes 0 (six days ago) to 6 (today) in the week range. Every count
// covers [rangeStart, start of tomorrow): events or sessions with dates that are not finite, or
// fall outside that window, count nowhere.
struct ActivityPageData {
    static constexpr double focusLookBack = 1'209'600;
    static constexpr int daysPerWeek = 7;
    static constexpr int defaultFirstHour = 9;
    static constexpr int defaultLastHour = 17;
    static constexpr int collapsedTimelineRows = 7;
    static constexpr double switchedOffOpacity = 0.6;

    struct Inputs {
        ActivityRange range = ActivityRange::day;
        // The reminder history of the last 14 days and the focus sessions of the look-back.
        std::vector<ReminderEvent> events;
        std::vector<FocusSession> sessions;
        ReminderSettings reminders;
        WorkSchedule schedule;
        std::map<ReminderKind, qint64> bestDays;
        ClockFormat clockFormat = ClockFormat::system;
        QLocale locale;
        Date now;
        Calendar calendar;
        // Texts for every timeline row, not only the first collapsed few.
        bool allTimelineRows = false;
    };

    static ActivityPageData make(const Inputs& inputs);

    ActivityRange range = ActivityRange::day;
    Date todayStart;
    Date tomorrowStart;
    Date rangeStart;
    // The starts of the week range's seven days, oldest first.
    std::array<Date, 7> weekDays{};

    // --- summary card ---
    QString heroTitle;  // "Today" or "Daily average"
    QString heroText;
    std::optional<QString> comparisonText;
    // Completed breaks in the range window.
    qint64 doneInRange = 0;

    // --- charts ---
    int firstSlot = 0;
    int lastSlot = 0;
    int slotCount() const { return lastSlot - firstSlot + 1; }
    bool hasSlot(int slot) const { return slot >= firstSlot && slot <= lastSlot; }
    double xLower() const { return firstSlot - 0.5; }
    double xUpper() const { return lastSlot + 0.5; }
    std::vector<int> axisSlots;
    // Ordered by slot, then by kind: the stacking order.
    std::vector<ActivitySegment> segments;
    // Per slot from firstSlot: labels, break totals, focused minutes, and (week) balanced days.
    std::vector<QString> slotLabels;
    std::vector<qint64> totals;
    std::vector<double> focusMinutes;
    std::vector<bool> balanced;
    // Breaks per kind in the range, for the legend.
    std::map<ReminderKind, qint64> kindTotals;
    // The week's daily-average rule; none in the day range or without breaks.
    std::optional<double> averageRule;
    double breakScaleTop = 2;
    double focusScaleTop = 5;
    QString breakChartName;
    QString focusChartName;
    QString breakEmptyNote;

    // "9 AM: 3 breaks", "2 PM: 25 min"; empty for a slot outside the range.
    QString slotLabel(int slot) const;
    qint64 total(int slot) const;
    double focusMinutesAt(int slot) const;
    bool isBalancedSlot(int slot) const;
    QString breakHoverText(int slot) const;
    QString focusHoverText(int slot) const;

    // --- focus card ---
    bool hasFocus = false;  // any focused minute in the range
    QString focusHeadline;
    QString focusEmptyText;
    bool todayBalanced = false;
    // The week's look-back sentence; none in the day range.
    std::optional<QString> weekLine;

    // --- by reminder ---
    std::array<ActivityReminderRow, 3> reminderRows{};

    // --- timeline ---
    // Newest first; rows past the collapsed few carry texts only with `allTimelineRows`.
    std::vector<ActivityTimelineEntry> timeline;
    QString timelineEmptyText;

    bool operator==(const ActivityPageData&) const = default;

    // --- the rules, for the page's own texts and for tests ---
    static QString heroTextFor(ActivityRange range, qint64 done);
    // The first and last hour of the day range before activity widens them.
    static std::pair<int, int> workingHours(const WorkSchedule& schedule, Date now, const Calendar& calendar);
    // Every 6th hour over more than 12 slots, else every 3rd, from the first.
    static std::vector<int> dayAxisSlots(int firstHour, int lastHour);
    // At least half of the day's goal (so far, for today) with a completed focus session.
    static bool isBalanced(Date dayStart, const std::vector<ReminderEvent>& events,
                           const std::vector<FocusSession>& sessions, const ReminderSettings& reminders,
                           const WorkSchedule& schedule, Date now, const Calendar& calendar);
};

}  // namespace whiskerly
