/*
 * Writes and reads whole-second ISO 8601 times. Reading matches the shape first, then checks the
 * calendar and clock values, and last takes the offset away to reach UTC.
 */
#include "Platform/IsoDate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace whiskerly::IsoDate {

Date floored(Date date) { return Date::fromUnixSeconds(std::floor(date.unixSeconds())); }

QString write(Date date) {
    const qint64 seconds = qint64(std::floor(date.unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

std::optional<Date> read(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern only counts digits; this turns down values such as month 13, 30 February or
    // second 60.
    if (!day.isValid() || !time.isValid()) return std::nullopt;
    int offset = 0;
    if (!m.captured(7).isEmpty()) {
        offset = 0;
    } else {
        const int hours = m.captured(9).toInt();
        const int minutes = m.captured(10).toInt();
        if (hours > 23 || minutes > 59) return std::nullopt;
        // The sign applies to hours and minutes together, so "-00:30" gives -1800.
        offset = (hours * 3600 + minutes * 60) * (m.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime utc(day, time, QTimeZone::utc());
    // Local time is UTC plus the offset, hence the subtraction: 02:00:00+02:00 becomes 00:00:00
    // UTC.
    return Date::fromUnixSeconds(double(utc.toSecsSinceEpoch() - offset));
}

}  // namespace whiskerly::IsoDate
