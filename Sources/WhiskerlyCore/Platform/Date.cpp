/*
 * Converts between Date and QDateTime by way of Unix milliseconds; both text forms go through
 * toUtc().
 */
#include "Platform/Date.h"

#include <QTimeZone>
#include <cmath>

namespace whiskerly {

Date Date::fromQDateTime(const QDateTime& dateTime) {
    return fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toQDateTime(const QTimeZone& zone) const {
    // floor rather than a bare cast, so times before 1970 round down too: -0.5 ms becomes -1, not
    // 0.
    const auto msecs = static_cast<qint64>(std::floor(unixSeconds() * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, zone);
}

QDateTime Date::toUtc() const {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(unixSeconds() * 1000.0)), Qt::UTC);
}

QString Date::isoString() const { return toUtc().toString(Qt::ISODateWithMs); }

QString Date::fileStamp() const { return toUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); }

}  // namespace whiskerly
