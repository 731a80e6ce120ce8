/*
 * Stores the working week as JSON, brings its values into range, and answers when work starts,
 * ends or is going on. Every question about hours goes through windowOfDay(), which turns a local
 * date and its weekday's entry into two moments. An overnight window belongs to the day it starts
 * on, so callers that care about the present also look at the day before. The stored pause plays
 * no part in these answers.
 */
#include "Reminders/WorkSchedule.h"

#include <QJsonArray>
#include <algorithm>

namespace whiskerly {

namespace {

// Both directions share these keys. Renaming a required one makes existing records fail to load,
// while renaming the pause key silently drops a stored pause.
const QString workDayEnabledKey = QStringLiteral("enabled");
const QString startKey = QStringLiteral("startMinute");
const QString endKey = QStringLiteral("endMinute");
const QString daysKey = QStringLiteral("days");
const QString idleKey = QStringLiteral("idleThresholdMinutes");
const QString pausedKey = QStringLiteral("pausedUntil");

// Minutes of a day from 0:00 to 23:59; an end given as 1440 is therefore stored as 1439.
constexpr ClosedRange<qint64> minuteRange{0, 1439};

}  // namespace

QJsonObject WorkDay::toJson() const {
    return {{workDayEnabledKey, enabled}, {startKey, startMinute}, {endKey, endMinute}};
}

std::expected<WorkDay, JsonError> WorkDay::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    auto enabled = Json::required<bool>(object, workDayEnabledKey);
    if (!enabled) return std::unexpected(enabled.error());
    auto start = Json::required<qint64>(object, startKey);
    if (!start) return std::unexpected(start.error());
    auto end = Json::required<qint64>(object, endKey);
    if (!end) return std::unexpected(end.error());
    return WorkDay{*enabled, *start, *end};
}

// The members take the raw arguments first and are then replaced by the normalised copy.
// validated() copies through the implicit copy constructor, so this constructor does not call
// itself again.
WorkSchedule::WorkSchedule(std::vector<WorkDay> days, qint64 idleThresholdMinutes, std::optional<Date> pausedUntil)
    : days(std::move(days)), idleThresholdMinutes(idleThresholdMinutes), pausedUntil(pausedUntil) {
    *this = validated();
}

WorkSchedule WorkSchedule::validated() const {
    WorkSchedule copy = *this;
    if (copy.days.size() == 7) {
        for (auto& day : copy.days) {
            day.startMinute = minuteRange.clamp(day.startMinute);
            day.endMinute = minuteRange.clamp(day.endMinute);
            // Tested after clamping, because limiting can create the tie: 1500 and 2000 both
            // become 1439, and the day falls back to 540 and 1080. Left equal, the pair would
            // count as overnight and cover a whole day.
            if (day.startMinute == day.endMinute) {
                day.startMinute = WorkDay::standard().startMinute;
                day.endMinute = WorkDay::standard().endMinute;
            }
        }
    } else {
        copy.days.assign(7, WorkDay::standard());
    }
    copy.idleThresholdMinutes = idleThresholdRange.clamp(copy.idleThresholdMinutes);
    return copy;
}

// Days off receive the hours too, so switching one on later uses them.
WorkSchedule WorkSchedule::settingHours(qint64 start, qint64 end) const {
    WorkSchedule copy = *this;
    for (auto& day : copy.days) {
        day.startMinute = start;
        day.endMinute = end;
    }
    return copy;
}

std::optional<WorkDay> WorkSchedule::day(Date moment, const Calendar& calendar) const {
    const auto index = std::size_t(calendar.weekday(moment) - 1);
    if (index >= days.size()) return std::nullopt;
    return days[index];
}

// A weekday without an entry counts as a day off, like one that is switched off.
bool WorkSchedule::isDayOff(Date moment, const Calendar& calendar) const {
    const auto entry = day(moment, calendar);
    return !entry || !entry->enabled;
}

// With 1320 and 360 on a Friday, the window runs from Friday 22:00 to Saturday 6:00: the end is
// placed on the next date because the start is not before it.
std::optional<WorkWindow> WorkSchedule::windowOfDay(QDate localDay, const Calendar& calendar) const {
    if (!localDay.isValid()) return std::nullopt;
    const auto index = std::size_t(Calendar::weekdayFromQt(localDay.dayOfWeek()) - 1);
    if (index >= days.size()) return std::nullopt;
    const WorkDay& entry = days[index];
    if (!entry.enabled) return std::nullopt;
    const qint64 start = entry.startMinute;
    const qint64 end = entry.endMinute;
    const QDate endDay = entry.isOvernight() ? localDay.addDays(1) : localDay;
    if (!endDay.isValid()) return std::nullopt;
    WorkWindow window{calendar.date(localDay, int(start / 60), int(start % 60), 0),
                      calendar.date(endDay, int(end / 60), int(end % 60), 0)};
    // The two clock times become moments through the calendar, and around a clock change the later
    // clock time need not be the later moment.
    if (!(window.end > window.start)) return std::nullopt;
    return window;
}

// Looks only at the window that starts on this date. At 2:00 on Saturday it does not return a
// Friday night window that is still running; isWorking() does consider that one.
std::optional<WorkWindow> WorkSchedule::window(Date forDayStarting, const Calendar& calendar) const {
    return windowOfDay(calendar.localDay(forDayStarting), calendar);
}

bool WorkSchedule::isWorking(Date moment, const Calendar& calendar) const {
    const QDate today = calendar.localDay(moment);
    // A window ends on the next date at the latest, so going back one day is enough.
    for (int offset : {-1, 0}) {
        const auto found = windowOfDay(today.addDays(offset), calendar);
        if (found && found->contains(moment)) return true;
    }
    return false;
}

std::optional<Date> WorkSchedule::nextBoundary(Date after, const Calendar& calendar) const {
    const QDate today = calendar.localDay(after);
    std::optional<Date> best;
    // Offset -1 finds an overnight end that falls today. Offset 7 reaches the same weekday next
    // week, which matters when only one day is enabled and its hours have already passed.
    for (int offset = -1; offset <= 8; ++offset) {
        const auto found = windowOfDay(today.addDays(offset), calendar);
        if (!found) continue;
        // Windows may overlap, so the first hit need not be the earliest. At 8:00 on Tuesday, with
        // Monday 20:00 to 10:00 and Tuesday 9:00 to 18:00, Monday's end is found first and
        // Tuesday's start then replaces it.
        for (Date moment : {found->start, found->end})
            if (moment > after && (!best || moment < *best)) best = moment;
    }
    return best;
}

QJsonObject WorkSchedule::toJson() const {
    QJsonArray array;
    for (const auto& day : days) array.append(day.toJson());
    QJsonObject object{{daysKey, array}, {idleKey, idleThresholdMinutes}};
    if (pausedUntil) object.insert(pausedKey, Json::encode(*pausedUntil));
    return object;
}

std::expected<WorkSchedule, JsonError> WorkSchedule::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    auto array = Json::required<QJsonArray>(object, daysKey);
    if (!array) return std::unexpected(array.error());
    WorkSchedule schedule;
    // A new schedule already holds seven standard days. Without clearing them a stored week would
    // be appended to make fourteen, and validated() would then discard them all.
    schedule.days.clear();
    for (const auto& item : *array) {
        auto day = WorkDay::fromJson(item);
        if (!day) return std::unexpected(day.error());
        schedule.days.push_back(*day);
    }
    auto idle = Json::required<qint64>(object, idleKey);
    if (!idle) return std::unexpected(idle.error());
    schedule.idleThresholdMinutes = *idle;
    const auto paused = object.constFind(pausedKey);
    // A missing or null pause means no pause, but a value that is not a date fails the whole
    // schedule.
    if (paused != object.constEnd() && !paused->isNull()) {
        auto date = Json::decode<Date>(*paused);
        if (!date) return std::unexpected(JsonError::wrongType);
        schedule.pausedUntil = *date;
    }
    return schedule;
}

}  // namespace whiskerly
