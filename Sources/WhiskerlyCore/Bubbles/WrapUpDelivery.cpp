#include "Bubbles/WrapUpDelivery.h"

namespace whiskerly {

WrapUpDelivery WrapUpDeliveries::choose(const Situation& situation) {
    if (situation.canShowBubble) return WrapUpDelivery::bubble;
    // A shown but busy cat waits to say it in person rather than posting it.
    if (situation.catHidden && situation.notificationsAllowed) return WrapUpDelivery::notification;
    return WrapUpDelivery::wait;
}

}  // namespace whiskerly
