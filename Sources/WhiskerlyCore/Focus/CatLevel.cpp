/*
 * Derives the level from the points total on a quadratic curve and adds earnings under a daily
 * cap. The record passed to earn stays unchanged, so the caller has to keep the returned one for
 * points and counters to advance.
 */
#include "Focus/CatLevel.h"

#include <algorithm>

namespace whiskerly::CatLevel {

int Progress::toNext() const { return std::max(0, span - into); }

double Progress::fraction() const {
    if (isMax()) return 1;
    if (span < 1) return 0;
    return double(into) / double(span);
}

int pointsForLevel(int level) { return 18 * (level - 1) * (level - 1); }

int level(int points) {
    int reached = 1;
    // Level k + 1 starts at 18 × k², so 100 points pass 18 and 72 but not 162, which gives level
    // 3.
    for (int k = 1; k < maxLevel; ++k)
        if (points >= 18 * k * k) reached = k + 1;
    return reached;
}

Progress progress(int points) {
    const int l = level(points);
    const int span = l < maxLevel ? pointsForLevel(l + 1) - pointsForLevel(l) : 0;
    return Progress{l, points - pointsForLevel(l), span};
}

EarnResult earn(const CatLevelRecord& record, Earning earning, Date now, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    CatLevelRecord r = record;
    if (!r.day || !calendar.isSameDay(*r.day, today)) {
        r.day = today;
        r.sessionsToday = 0;
        r.breaksToday = 0;
    }
    // A reference, so the increment below lands in the returned record.
    int& counter = earning == Earning::focusSession ? r.sessionsToday : r.breaksToday;
    if (counter >= dailyCap) return {r, std::nullopt};
    counter += 1;
    const int before = level(r.points);
    r.points += earning == Earning::focusSession ? sessionPoints : breakPoints;
    const int after = level(r.points);
    return {r, after > before ? std::optional<int>(after) : std::nullopt};
}

}  // namespace whiskerly::CatLevel
