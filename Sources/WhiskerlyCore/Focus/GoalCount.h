#pragma once

#include <QString>

namespace whiskerly::GoalCount {

// The done-of-goal text of every progress row: "3" without a goal, "2 of 4", "4 of 4 ✓".
QString text(int done, int goal);

}  // namespace whiskerly::GoalCount
