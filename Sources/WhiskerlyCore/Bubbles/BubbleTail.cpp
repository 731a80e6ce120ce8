/*
 * Stores the new x before signalling, so directly connected slots read the current value.
 */
#include "Bubbles/BubbleTail.h"

namespace whiskerly {

void BubbleTail::setX(double x) {
    if (x == x_) return;
    x_ = x;
    emit xChanged(x);
}

}  // namespace whiskerly
