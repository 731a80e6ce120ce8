#pragma once

#include <QDateTime>
#include <QString>
#include <compare>

namespace whiskerly {

// A point in time: real seconds since 2001-01-01 00:00:00 UTC, exactly what the stored files hold.
struct Date {
    static constexpr double unixOffset = 978307200.0;

    double secondsSinceReferenceDate = 0;

    constexpr Date() = default;
    constexpr explicit Date(double seconds) : secondsSinceReferenceDate(seconds) {}

    static constexpr Date fromUnixSeconds(double unix) { return Date(unix - unixOffset); }
    static Date fromQDateTime(const QDateTime& dateTime);
    static Date distantPast() { return Date(-63114076800.0); }
    static Date distantFuture() { return Date(63113904000.0); }

    constexpr double unixSeconds() const { return secondsSinceReferenceDate + unixOffset; }
    QDateTime toQDateTime(const QTimeZone& zone) const;
    QDateTime toUtc() const;
    // ISO 8601 in UTC with milliseconds, for logs and file names.
    QString isoString() const;
    // "yyyyMMdd'T'HHmmss'Z'" in UTC, for the names of moved-aside files.
    QString fileStamp() const;

    constexpr double timeIntervalSince(Date other) const {
        return secondsSinceReferenceDate - other.secondsSinceReferenceDate;
    }
    constexpr Date addingSeconds(double seconds) const { return Date(secondsSinceReferenceDate + seconds); }

    constexpr Date operator+(double seconds) const { return addingSeconds(seconds); }
    constexpr Date operator-(double seconds) const { return addingSeconds(-seconds); }
    constexpr double operator-(Date other) const { return timeIntervalSince(other); }
    constexpr Date& operator+=(double seconds) { secondsSinceReferenceDate += seconds; return *this; }
    constexpr auto operator<=>(const Date&) const = default;
    constexpr bool operator==(const Date&) const = default;
};

}  // namespace whiskerly
