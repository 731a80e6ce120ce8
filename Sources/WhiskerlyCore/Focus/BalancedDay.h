#pragma once

namespace whiskerly::BalancedDay {

// A day that combined focus with at least half of the expected healthy breaks.
bool isBalanced(int focusCompleted, int healthyDone, int healthyExpected);

}  // namespace whiskerly::BalancedDay
