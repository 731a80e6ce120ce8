/*
 * Computes a score from two done-to-goal fractions, each capped at 1, and picks the sentence for a
 * score's band.
 */
#include "Focus/FocusScore.h"

#include "Focus/GoalCount.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::FocusScore {

double Part::fraction() const {
    if (goal < 1) return 0;
    return std::min(1.0, double(done) / double(goal));
}

QString Part::detail() const { return GoalCount::text(done, goal); }

// A full part adds 50: 2 of 4 sessions and 3 of 4 breaks give (0.5 + 0.75) * 50 = 62.5, rounded to
// 63.
int Parts::score() const { return int(std::round((sessions.fraction() + breaks.fraction()) * 50.0)); }

QString line(int score) {
    if (score >= 90) return QStringLiteral("Amazing focus!");
    if (score >= 70) return QStringLiteral("Great focus!");
    if (score >= 40) return QStringLiteral("Nice progress");
    if (score >= 1) return QStringLiteral("Good start");
    return QStringLiteral("Start a focus to begin");
}

}  // namespace whiskerly::FocusScore
