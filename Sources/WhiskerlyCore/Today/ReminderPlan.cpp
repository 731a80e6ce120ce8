/*
 * Works out how many breaks or focus sessions fit in a working window. Each public function first
 * finds the window in progress or planned for today, the reminder ones through the kind's settings
 * as well, and passes an absent result on to the caller. The counts then come from whole-number
 * arithmetic on the window's length or its elapsed part.
 */
#include "Today/ReminderPlan.h"

#include <algorithm>

namespace whiskerly::ReminderPlan {

namespace {

// The working window to plan for, in wall-clock minutes.
struct PlanWindow {
    qint64 length = 0;   // minutes
    qint64 elapsed = 0;  // minutes of it that have passed, 0...length
};

// An end at or before the start belongs to the next day: 22:00 to 06:00 is 360 - 1320 + 1440 = 480
// minutes. Equal times give a full 1440.
qint64 wallLength(const WorkDay& day) {
    const qint64 length = day.endMinute - day.startMinute;
    return length > 0 ? length : length + 1440;
}

std::optional<PlanWindow> workDay(const WorkSchedule& schedule, Date now, const Calendar& calendar) {
    const QDate today = calendar.localDay(now);
    const qint64 minuteOfDay = calendar.minuteOfDay(now);

    // After midnight inside yesterday's overnight window, that window is the one being worked.
    const Date yesterdayStart = calendar.startOfDay(today.addDays(-1));
    const auto yesterdayWindow = schedule.window(yesterdayStart, calendar);
    if (yesterdayWindow && yesterdayWindow->contains(now)) {
        const auto todayWindow = schedule.window(calendar.startOfDay(today), calendar);
        const auto yesterday = schedule.day(yesterdayStart, calendar);
        // Where both windows hold the present moment, today's wins and the code falls through to
        // it.
        if (yesterday && !(todayWindow && todayWindow->contains(now))) {
            const qint64 length = wallLength(*yesterday);
            // The start was on the previous day, so a day is added: at 02:00 in a window from
            // 22:00, 120 + 1440 - 1320 = 240 minutes have passed.
            const qint64 elapsed = minuteOfDay + 1440 - yesterday->startMinute;
            return PlanWindow{length, std::clamp<qint64>(elapsed, 0, length)};
        }
    }

    const auto entry = schedule.day(now, calendar);
    if (!entry || !entry->enabled) return std::nullopt;
    const qint64 length = wallLength(*entry);
    // The clamp gives 0 before the window starts and the full length after it ends, so the counts
    // so far stay between none and the whole day's.
    return PlanWindow{length, std::clamp<qint64>(minuteOfDay - entry->startMinute, 0, length)};
}

// The kind's settings when it is enabled and the window to plan for when there is one.
struct KindPlan {
    ReminderTypeSettings kind;
    PlanWindow window;
};

std::optional<KindPlan> plan(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                             Date now, const Calendar& calendar) {
    const ReminderTypeSettings& typeSettings = settings[kind];
    if (!typeSettings.enabled) return std::nullopt;
    const auto window = workDay(schedule, now, calendar);
    if (!window) return std::nullopt;
    return KindPlan{typeSettings, *window};
}

// Validated settings keep intervals at 10 minutes or more; a smaller one must not divide by 0.
qint64 interval(const ReminderTypeSettings& settings) { return std::max<qint64>(settings.intervalMinutes, 1); }

}  // namespace

std::optional<qint64> expectedToday(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                    Date now, const Calendar& calendar) {
    const auto p = plan(kind, settings, schedule, now, calendar);
    if (!p) return std::nullopt;
    // For example, 480 minutes at an interval of 50 gives 9; the 30 minutes left over hold no
    // further break.
    return p->window.length / interval(p->kind);
}

std::optional<qint64> expectedSoFar(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                    Date now, const Calendar& calendar) {
    const auto p = plan(kind, settings, schedule, now, calendar);
    if (!p) return std::nullopt;
    return p->window.elapsed / interval(p->kind);
}

std::optional<qint64> goalSoFar(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                Date now, const Calendar& calendar) {
    const auto p = plan(kind, settings, schedule, now, calendar);
    if (!p) return std::nullopt;
    // With a goal of 6, an interval of 30 and 240 minutes passed, 8 intervals are over but 6 is
    // returned.
    return std::min(p->kind.dailyGoal, p->window.elapsed / interval(p->kind));
}

std::optional<qint64> goalToday(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                Date now, const Calendar& calendar) {
    const auto p = plan(kind, settings, schedule, now, calendar);
    if (!p) return std::nullopt;
    return std::min(p->kind.dailyGoal, p->window.length / interval(p->kind));
}

std::optional<qint64> focusSessionsToday(const FocusSettings& settings, const WorkSchedule& schedule, Date now,
                                         const Calendar& calendar) {
    // Focus sessions belong to no reminder kind, so the window is taken directly and no kind's
    // enabled flag matters.
    const auto window = workDay(schedule, now, calendar);
    if (!window) return std::nullopt;
    const qint64 length = window->length;
    // Validated settings give a focus length of at least 5; the floor keeps the walk finite.
    const qint64 focus = std::max(settings.focusMinutes, 1);
    if (length < focus) return 0;
    const qint64 every = std::max(settings.longBreakEvery, 1);
    // At the top of each round, used is the time taken by the counted sessions and the breaks
    // between them, and it never exceeds length.
    qint64 used = focus;
    qint64 sessions = 1;
    while (true) {
        // With 25 minutes of focus, breaks of 5 and 15, and a long break every 4 sessions, 15
        // sessions use 475 of 480 minutes. The sixteenth would bring it to 505, so 15 is returned.
        const qint64 pause = sessions % every == 0 ? settings.longBreakMinutes : settings.breakMinutes;
        // A break counts only together with the session after it, so none is needed after the
        // last. The floor of 0 makes each round add at least one minute, which ends the loop.
        const qint64 total = used + std::max<qint64>(pause, 0) + focus;
        if (length < total) return sessions;
        used = total;
        ++sessions;
    }
}

}  // namespace whiskerly::ReminderPlan
