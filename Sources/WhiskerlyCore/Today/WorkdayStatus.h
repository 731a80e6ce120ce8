#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/WorkSchedule.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace whiskerly {

// The workday badge of the home page and the status panel.
namespace WorkdayStatus {

struct Status {
    // Picks the badge's picture.
    enum class Stage { sunrise, day, sunset, off };

    bool isWorking = false;
    QString title;   // "Workday", "Off hours", "Day off" or "No working hours yet"
    QString detail;  // time left, return time, or "Set them on Schedule."
    std::optional<double> progress;  // 0...1 of the current working stretch; only while working

    Stage stage() const;
    // The one-line form: "2h 5m left in your workday", "Off hours, back at 9:00 AM", ...
    QString text() const;

    bool operator==(const Status&) const = default;
};

// Where `now` stands in the working week. While working, the time left and the progress run to
// the end of the whole stretch of working time around `now`: windows that overlap or touch
// (an overnight window running into the next day's) count as one. `time` writes a time of day
// in the user's clock format; weekday names come from `locale`.
Status status(const WorkSchedule& schedule, Date now, const Calendar& calendar,
              const std::function<QString(Date)>& time, const QLocale& locale = QLocale());
// The `text` of that status.
QString text(const WorkSchedule& schedule, Date now, const Calendar& calendar,
             const std::function<QString(Date)>& time, const QLocale& locale = QLocale());

// The hour of `date` lies between 6 and 17.
bool isDaytime(Date date, const Calendar& calendar);

}  // namespace WorkdayStatus

}  // namespace whiskerly
