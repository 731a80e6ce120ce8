/*
 * Converts between instants and wall-clock readings in one time zone, and does day and week
 * arithmetic on top. components() goes from instant to local fields, and resolveLocal() goes back,
 * settling times that occur twice or not at all. The day and week functions work on calendar dates
 * and return through resolveLocal(), so days of 23 or 25 hours come out right.
 */
#include "Platform/Calendar.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace whiskerly {

namespace {

qint64 localSecondsOf(QDate day, int hour, int minute, int second) {
    // Seconds of the wall-clock reading as though it were UTC; minutes and hours may overflow.
    const qint64 days = QDate(1970, 1, 1).daysTo(day);
    return days * 86400 + qint64(hour) * 3600 + qint64(minute) * 60 + second;
}

}  // namespace

// An invalid zone becomes UTC and the first weekday is held to 1 to 7, so the other methods
// needn't check either.
Calendar::Calendar(QTimeZone zone, int firstWeekday)
    : zone_(zone.isValid() ? std::move(zone) : QTimeZone::utc()),
      firstWeekday_(std::clamp(firstWeekday, 1, 7)) {}

Calendar Calendar::current() {
    return Calendar(QTimeZone::systemTimeZone(), weekdayFromQt(QLocale().firstDayOfWeek()));
}

Calendar Calendar::named(const QByteArray& ianaId, int firstWeekday) {
    return Calendar(QTimeZone(ianaId), firstWeekday);
}

// Flooring matters before 1970: -0.5 belongs to second -1, while a plain cast would give 0.
int Calendar::offsetFromUtc(Date date) const {
    return zone_.offsetFromUtc(QDateTime::fromSecsSinceEpoch(qint64(std::floor(date.unixSeconds())), QTimeZone::utc()));
}

DateComponents Calendar::components(Date date) const {
    const double unix = date.unixSeconds();
    const qint64 whole = qint64(std::floor(unix));
    const qint64 local = whole + offsetFromUtc(date);
    // Division rounded down, since C++ rounds towards zero. For local = -1 it gives day -1, and
    // the next line gives second 86399, which is 23:59:59 on 31 December 1969.
    const qint64 dayNumber = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    const qint64 secondOfDay = local - dayNumber * 86400;
    const QDate day = QDate(1970, 1, 1).addDays(dayNumber);
    DateComponents c;
    c.year = day.year();
    c.month = day.month();
    c.day = day.day();
    c.hour = int(secondOfDay / 3600);
    c.minute = int(secondOfDay % 3600 / 60);
    c.second = int(secondOfDay % 60);
    c.weekday = weekdayFromQt(day.dayOfWeek());
    return c;
}

QDate Calendar::localDay(Date date) const {
    const auto c = components(date);
    return QDate(c.year, c.month, c.day);
}

int Calendar::weekday(Date date) const { return components(date).weekday; }

int Calendar::minuteOfDay(Date date) const {
    const auto c = components(date);
    return c.hour * 60 + c.minute;
}

// Turns a wall-clock reading, counted as if it were UTC, into an instant. A candidate counts only
// if the offset used to compute it is in force at that instant. When clocks go back from 3:00 to
// 2:00, from +2 h to +1 h, 2:30 fits both 0:30 and 1:30 UTC, and the earlier wins.
Date Calendar::resolveLocal(qint64 local) const {
    const auto offsetAt = [this](qint64 utcSeconds) {
        return zone_.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, QTimeZone::utc()));
    };
    // The offsets in force a day either side cover every transition a wall time can straddle.
    std::array<int, 2> offsets{offsetAt(local - 86400), offsetAt(local + 86400)};
    std::optional<qint64> best;
    for (int offset : offsets) {
        const qint64 candidate = local - offset;
        if (offsetAt(candidate) == offset && (!best || candidate < *best))
            best = candidate;
    }
    if (!best) {
        // Offsets either side of a nearer transition (zones that changed twice in two days).
        for (int offset : {offsetAt(local - 43200), offsetAt(local + 43200)}) {
            const qint64 candidate = local - offset;
            if (offsetAt(candidate) == offset && (!best || candidate < *best))
                best = candidate;
        }
    }
    if (best)
        return Date::fromUnixSeconds(double(*best));
    // A gap: the first existing time after it is the transition itself.
    const qint64 latest = local - std::min(offsets[0], offsets[1]);
    const auto transition =
        zone_.previousTransition(QDateTime::fromSecsSinceEpoch(latest + 1, QTimeZone::utc()));
    if (transition.atUtc.isValid())
        return Date::fromQDateTime(transition.atUtc);
    return Date::fromUnixSeconds(double(local - offsets[1]));
}

Date Calendar::date(const DateComponents& c) const {
    // Month overflow follows the calendar: month 13 of 2026 is January 2027.
    const int monthIndex = c.year * 12 + (c.month - 1);
    const int year = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int month = monthIndex - year * 12 + 1;
    const QDate first(year, month, 1);
    // Days overflow as well: day 32 of January is 1 February, and day 0 is the last day of the
    // month before.
    const QDate day = first.addDays(c.day - 1);
    return resolveLocal(localSecondsOf(day, c.hour, c.minute, c.second));
}

Date Calendar::date(QDate day, int hour, int minute, int second) const {
    return resolveLocal(localSecondsOf(day, hour, minute, second));
}

Date Calendar::startOfDay(Date date) const { return startOfDay(localDay(date)); }

// Where a clock change skips midnight, this is the first time that exists on the day.
Date Calendar::startOfDay(QDate day) const { return date(day, 0, 0, 0); }

Date Calendar::startOfNextDay(Date date) const { return startOfDay(localDay(date).addDays(1)); }

// Keeps the wall-clock time rather than adding multiples of 86400 seconds. The fraction is put
// back because components() drops it.
Date Calendar::addingDays(int days, Date value) const {
    const auto c = components(value);
    const double fraction = value.unixSeconds() - std::floor(value.unixSeconds());
    const QDate day = QDate(c.year, c.month, c.day).addDays(days);
    return date(day, c.hour, c.minute, c.second) + fraction;
}

Date Calendar::startOfNextWeek(Date date) const { return startOfDay(localDay(startOfWeek(date)).addDays(7)); }

Date Calendar::startOfWeek(Date value) const {
    const QDate day = localDay(value);
    const int weekdayNumber = weekdayFromQt(day.dayOfWeek());
    // Adding 7 keeps the remainder from going negative: weekday 1 with first weekday 2 goes back 6
    // days, and the first weekday itself goes back 0.
    const int back = (weekdayNumber - firstWeekday_ + 7) % 7;
    return startOfDay(day.addDays(-back));
}

bool Calendar::isSameDay(Date a, Date b) const { return localDay(a) == localDay(b); }

// Counts date changes, not elapsed hours: 23:59 to 0:01 the next day is 1. Negative when b falls
// on an earlier day.
int Calendar::daysBetween(Date a, Date b) const { return int(localDay(a).daysTo(localDay(b))); }

}  // namespace whiskerly
