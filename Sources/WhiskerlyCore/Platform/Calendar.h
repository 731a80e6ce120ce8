#pragma once

#include "Platform/Date.h"

#include <QDate>
#include <QTimeZone>

namespace whiskerly {

// Local clock components of a point in time. Weekday: Sunday = 1 ... Saturday = 7.
struct DateComponents {
    int year = 2001;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // filled by Calendar::components; ignored by Calendar::date

    bool operator==(const DateComponents&) const = default;
};

// A time zone and a first weekday. All day arithmetic goes through it, never through the
// process's local zone. Local times that do not exist (a spring-forward gap) resolve to the
// next existing time; local times that happen twice mean their first occurrence.
class Calendar {
public:
    explicit Calendar(QTimeZone zone = QTimeZone::utc(), int firstWeekday = 1);

    static Calendar current();
    static Calendar utc() { return Calendar(QTimeZone::utc()); }
    static Calendar named(const QByteArray& ianaId, int firstWeekday = 1);

    const QTimeZone& timeZone() const { return zone_; }
    int firstWeekday() const { return firstWeekday_; }

    // Sunday = 1 numbering from Qt's Monday = 1 and back.
    static int weekdayFromQt(int qtDayOfWeek) { return qtDayOfWeek % 7 + 1; }
    static int qtDayOfWeek(int weekday) { return weekday == 1 ? 7 : weekday - 1; }

    DateComponents components(Date date) const;
    QDate localDay(Date date) const;
    int weekday(Date date) const;
    int minuteOfDay(Date date) const;
    int offsetFromUtc(Date date) const;

    Date date(const DateComponents& components) const;
    Date date(QDate day, int hour = 0, int minute = 0, int second = 0) const;

    Date startOfDay(Date date) const;
    Date startOfDay(QDate day) const;
    Date startOfNextDay(Date date) const;
    // The same local clock time `days` calendar days later (or earlier when negative).
    Date addingDays(int days, Date date) const;
    // Midnight of the week's first day that contains `date`.
    Date startOfWeek(Date date) const;
    // The start of the week after the one that holds `date`.
    Date startOfNextWeek(Date date) const;
    // Same calendar week: the same week start, so week 51 of another year is another week.
    bool isSameWeek(Date a, Date b) const { return startOfWeek(a) == startOfWeek(b); }

    bool isSameDay(Date a, Date b) const;
    // Calendar days from a's day to b's day; negative when b's day is earlier.
    int daysBetween(Date a, Date b) const;

    bool operator==(const Calendar& other) const {
        return zone_ == other.zone_ && firstWeekday_ == other.firstWeekday_;
    }

private:
    Date resolveLocal(qint64 localSeconds) const;

    QTimeZone zone_;
    int firstWeekday_ = 1;
};

}  // namespace whiskerly
