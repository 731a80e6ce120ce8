/*
 * Moves a streak forward, takes a day back and works out the length to show, without changing the
 * streak it is called on: counted() and uncounted() return altered copies that the caller must
 * keep. lastDay ties them together, since it decides whether a day is new, continues the run or
 * starts another.
 */
#include "Reminders/DayStreak.h"

#include "Reminders/StreakDays.h"

#include <algorithm>

namespace whiskerly {

namespace {

const QString currentKey = QStringLiteral("current");
const QString bestKey = QStringLiteral("best");
const QString lastDayKey = QStringLiteral("lastDay");
const QString celebratedKey = QStringLiteral("celebrated");

}  // namespace

DayStreak::Counted DayStreak::counted(Date date, const WorkSchedule& schedule, const Calendar& calendar) const {
    const Date today = calendar.startOfDay(date);
    if (lastDay && calendar.isSameDay(*lastDay, today)) return {*this, std::nullopt};
    DayStreak next = *this;
    if (lastDay && StreakDays::onlyDaysOffBetween(*lastDay, today, schedule, calendar)) {
        next.current = current + 1;
    } else {
        next.current = 1;
        next.celebrated = 0;
    }
    next.lastDay = today;
    next.best = std::max(best, next.current);
    // The largest milestone reached and not yet cheered counts only on the very day it is reached.
    const auto& milestones = StreakDays::milestones;
    // Relies on the milestones being in ascending order. With a milestone of 7, a run of 7 is
    // cheered; a run of 8 with celebrated still at 0 meets the break, so the cheer is not made up
    // late.
    for (auto it = milestones.rbegin(); it != milestones.rend(); ++it) {
        if (next.current >= *it && next.celebrated < *it) {
            if (*it != next.current) break;
            next.celebrated = next.current;
            return {next, next.current};
        }
    }
    return {next, std::nullopt};
}

DayStreak DayStreak::uncounted(Date date, const WorkSchedule& schedule, const Calendar& calendar) const {
    if (!lastDay || !calendar.isSameDay(*lastDay, date)) return *this;
    DayStreak next = *this;
    // best and celebrated are kept: a run of 7 already cheered drops to 6 and can reach 7 again
    // without a second cheer.
    next.current = std::max<qint64>(0, current - 1);
    next.lastDay.reset();
    if (next.current == 0) return next;
    const QDate day = calendar.localDay(date);
    // If all seven days before are days off, lastDay stays empty; shown() then gives 0 and the
    // next count starts again at 1.
    for (int back = 1; back <= 7; ++back) {
        const QDate earlier = day.addDays(-back);
        if (!schedule.isDayOff(calendar.startOfDay(earlier), calendar)) {
            next.lastDay = calendar.startOfDay(earlier);
            break;
        }
    }
    return next;
}

// Only the answer drops to 0 for a broken run; the stored current stays until counted() next sets
// it to 1.
qint64 DayStreak::shown(Date date, const WorkSchedule& schedule, const Calendar& calendar) const {
    if (!lastDay) return 0;
    const Date today = calendar.startOfDay(date);
    if (calendar.isSameDay(*lastDay, today)) return current;
    return StreakDays::onlyDaysOffBetween(*lastDay, today, schedule, calendar) ? current : 0;
}

QJsonObject DayStreak::toJson() const {
    QJsonObject object{{currentKey, current}, {bestKey, best}, {celebratedKey, celebrated}};
    if (lastDay) object.insert(lastDayKey, Json::encode(*lastDay));
    return object;
}

std::expected<DayStreak, JsonError> DayStreak::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    DayStreak streak;
    streak.current = Json::lenient<qint64>(object, currentKey, 0);
    streak.best = Json::lenient<qint64>(object, bestKey, 0);
    streak.lastDay = Json::optional<Date>(object, lastDayKey);
    streak.celebrated = Json::lenient<qint64>(object, celebratedKey, 0);
    return streak;
}

}  // namespace whiskerly
