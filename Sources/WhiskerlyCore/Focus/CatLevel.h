#pragma once

#include "Focus/CatLevelRecord.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// The cat's level: points from completed focus sessions and healthy breaks, at most twelve of
// each kind counted per calendar day, on a curve that reaches level 100 at 176,418 points.
namespace CatLevel {

inline constexpr int sessionPoints = 10;
inline constexpr int breakPoints = 5;
inline constexpr int dailyCap = 12;
inline constexpr int maxLevel = 100;

enum class Earning { focusSession, healthyBreak };

struct Progress {
    int level = 1;
    int into = 0;  // points inside the current level
    int span = 0;  // points from this level to the next; 0 at the top

    bool isMax() const { return level >= maxLevel; }
    int toNext() const;
    double fraction() const;
    bool operator==(const Progress&) const = default;
};

struct EarnResult {
    CatLevelRecord record;
    std::optional<int> levelUp;  // the new level when this earning reached one
    bool operator==(const EarnResult&) const = default;
};

// Total points needed to reach `level` (2...100): 18 × (level − 1)².
int pointsForLevel(int level);
int level(int points);
Progress progress(int points);

// One earning at `now`; the daily counters start over on a new calendar day.
EarnResult earn(const CatLevelRecord& record, Earning earning, Date now, const Calendar& calendar);

}  // namespace CatLevel
}  // namespace whiskerly
