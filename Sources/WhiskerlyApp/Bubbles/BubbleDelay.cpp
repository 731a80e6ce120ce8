/*
 * Turns seconds into a precise single-shot Qt timer: 0.25 becomes 250 ms, negatives become 0.
 */
#include "Bubbles/BubbleDelay.h"

#include <QTimer>
#include <cmath>

namespace whiskerly {

BubbleDelay mainThreadBubbleDelay() {
    return [](double seconds, std::function<void()> step) {
        QTimer::singleShot(int(std::lround(std::max(seconds, 0.0) * 1000)), Qt::PreciseTimer, std::move(step));
    };
}

}  // namespace whiskerly
