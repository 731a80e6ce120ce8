#pragma once

#include "Reminders/PresentationChannel.h"

#include <optional>
#include <vector>

namespace whiskerly {

// How the active reminder is being shown.
enum class PresentationChoice { bubble, notification, menuOnly };

// What the state machine is told with the showing: only a notification reports `notification`.
PresentationChannel channel(PresentationChoice choice);

// One step the reminder coordinator carries out when the cat's visibility changes.
enum class PresentationAction { removeNotification, showBubble, closeBubble };

struct PresentationUpdate {
    std::vector<PresentationAction> actions;  // in order
    std::optional<PresentationChoice> active;  // the choice that holds afterwards

    bool operator==(const PresentationUpdate&) const = default;
};

// Pure rules for how a reminder is shown and how that follows the cat's visibility.
namespace PresentationPolicy {

// A visible cat shows a bubble; a hidden one a notification when allowed, else the menu only.
PresentationChoice choose(bool catHidden, bool notificationsEnabled, bool authorized);
// The cat became visible while a presented reminder is active: it moves back into a bubble.
PresentationUpdate onCatShown(std::optional<PresentationChoice> active);
// The cat stopped being visible: a bubble moves to the menu; a notification stays posted.
PresentationUpdate onCatHidden(std::optional<PresentationChoice> active);

}  // namespace PresentationPolicy
}  // namespace whiskerly
