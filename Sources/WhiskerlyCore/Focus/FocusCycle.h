#pragma once

#include "Focus/FocusPhase.h"
#include "Focus/FocusSettings.h"

#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// The display model of one Pomodoro cycle: the row of focus and break segments drawn as a bar
// and a ring, the titles of the current step and a hint for what comes next. A pure value,
// rebuilt from the timer's phase, count and progress on every publish.
struct FocusCycle {
    enum class Kind { focus, shortBreak, longBreak };

    struct Segment {
        Kind kind = Kind::focus;
        int minutes = 0;
        double fill = 0;  // 0...1
        bool isCurrent = false;
        bool operator==(const Segment&) const = default;
    };

    std::vector<Segment> segments;
    QString title;       // "Focus 2", "Break" or "Long break"
    QString ringTitle;   // "Focus 2 of 4", "Break", "Long break"
    int highlightIndex = 0;
    std::optional<QString> next;  // none in idle and ready

    FocusCycle(FocusPhase phase, int completedInCycle, double progress, const FocusSettings& settings);

    // One line for the focus card, e.g. "Focus 2, paused. Next: 5 min break".
    QString cardLine(bool isPaused, bool isAway) const;
    // The sentence under the Focus page's ring, e.g. "Next up: a 5-minute break. Long break after 4."
    QString statusLine(bool isPaused, bool isAway) const;

    // The share of the whole that each segment takes: proportional to its minutes, but none
    // below `minimum`. Keeps the input order; the shares add up to 1.
    static std::vector<double> shares(const std::vector<int>& minutes, double minimum);

    bool operator==(const FocusCycle&) const = default;
};

}  // namespace whiskerly
