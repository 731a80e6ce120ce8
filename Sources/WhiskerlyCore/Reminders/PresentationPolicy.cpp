/*
 * Picks how a reminder is shown and works out the steps when the cat appears or hides. Nothing is
 * carried out here: each update returns ordered actions together with the choice the caller must
 * keep for the next call.
 */
#include "Reminders/PresentationPolicy.h"

namespace whiskerly {

PresentationChannel channel(PresentationChoice choice) {
    return choice == PresentationChoice::notification ? PresentationChannel::notification
                                                      : PresentationChannel::bubble;
}

namespace PresentationPolicy {

PresentationChoice choose(bool catHidden, bool notificationsEnabled, bool authorized) {
    if (!catHidden) return PresentationChoice::bubble;
    return notificationsEnabled && authorized ? PresentationChoice::notification : PresentationChoice::menuOnly;
}

PresentationUpdate onCatShown(std::optional<PresentationChoice> active) {
    // No active reminder means no actions and no choice.
    if (!active) return {};
    switch (*active) {
    case PresentationChoice::notification:
        // The notification goes first, so the reminder is not shown in both places at once.
        return {{PresentationAction::removeNotification, PresentationAction::showBubble}, PresentationChoice::bubble};
    case PresentationChoice::menuOnly: return {{PresentationAction::showBubble}, PresentationChoice::bubble};
    case PresentationChoice::bubble: return {{}, PresentationChoice::bubble};
    }
    return {{}, active};
}

PresentationUpdate onCatHidden(std::optional<PresentationChoice> active) {
    if (!active) return {};
    switch (*active) {
    // Hiding never posts a notification, even where choose would pick one for a hidden cat.
    case PresentationChoice::bubble: return {{PresentationAction::closeBubble}, PresentationChoice::menuOnly};
    case PresentationChoice::notification:
    case PresentationChoice::menuOnly: return {{}, active};
    }
    return {{}, active};
}

}  // namespace PresentationPolicy
}  // namespace whiskerly
