#include "Focus/BalancedDay.h"

namespace whiskerly::BalancedDay {

bool isBalanced(int focusCompleted, int healthyDone, int healthyExpected) {
    // Half of an odd number rounds in the user's favour.
    return focusCompleted >= 1 && healthyExpected >= 1 && 2LL * healthyDone >= healthyExpected;
}

}  // namespace whiskerly::BalancedDay
