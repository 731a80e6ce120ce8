#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace whiskerly {

// Countdown texts of the reminder kinds. Pure; the caller passes the moment and formats times
// of day itself (its `time` callback follows the user's clock format).
namespace ReminderCountdown {

// The short countdown of one kind: "Off", "Paused", "After focus", "Now", "Off hours" or
// "in 5 min" / "in 1 h" / "in 1 h 5 min" (minutes rounded up, "Now" under a minute).
QString text(std::optional<Date> dueAt, Date now, bool enabled, bool paused, bool showing, bool holding);

// The sentence about the next reminder. `pausedUntil` is the caller's formatted end of a pause;
// `firstAt` the first reminder of a coming working window; weekday names come from `locale`.
QString nextLine(std::optional<Date> dueAt, Date now, bool enabled, const std::optional<QString>& pausedUntil,
                 bool holding, std::optional<Date> firstAt, const Calendar& calendar,
                 const std::function<QString(Date)>& time, const QLocale& locale = QLocale());

}  // namespace ReminderCountdown

}  // namespace whiskerly
