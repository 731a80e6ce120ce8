#pragma once

namespace whiskerly {

// How the day's wrap-up (or the week's recap) reaches the user right now.
enum class WrapUpDelivery { bubble, notification, wait };

namespace WrapUpDeliveries {

struct Situation {
    bool canShowBubble = false;
    bool catHidden = false;
    bool notificationsAllowed = false;

    bool operator==(const Situation&) const = default;
};

// A bubble when one may show; else a notification, but only for a hidden cat; else wait.
WrapUpDelivery choose(const Situation& situation);

}  // namespace WrapUpDeliveries

}  // namespace whiskerly
