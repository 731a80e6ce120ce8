#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QString>
#include <optional>

namespace whiskerly {

// When the dashboard invites the user to start a focus: after 20 minutes of continuous activity
// in working hours, shown for 10 minutes, at most once per half day.
namespace FocusNudge {

inline constexpr double activeBeforeNudge = 1200;
inline constexpr double showFor = 600;

struct State {
    std::optional<QString> slot;  // the half-day slot of the last showing
    std::optional<Date> shownAt;
    bool operator==(const State&) const = default;
};

struct Evaluation {
    bool show = false;
    State state;
    bool operator==(const Evaluation&) const = default;
};

// "2025-03-09-pm": the local day and half of `date`.
QString slot(Date date, const Calendar& calendar);

Evaluation evaluate(const State& state, Date now, std::optional<double> activeFor, bool working, bool paused,
                    bool focusEnabled, bool focusIdle, bool reminderSuggested, const Calendar& calendar);

QString line(const QString& catName, int focusMinutes);

}  // namespace FocusNudge
}  // namespace whiskerly
