#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QString>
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

// The hour of `date` lies between 6 and 17.
bool isDaytime(Date date, const Calendar& calendar);

}  // namespace WorkdayStatus

}  // namespace whiskerly
