/*
 * Forwards reminder cues to the cat controller and works out from the controller and the Sight
 * answers whether the cat can be seen. Visibility changes travel the other way, through a callback
 * chained onto the controller's.
 */
#include "Desktop/DesktopReminderCat.h"

#include "Desktop/CatController.h"

namespace whiskerly {

DesktopReminderCat::DesktopReminderCat(CatController& controller, Sight sight)
    : controller_(controller), sight_(std::move(sight)), self_(std::make_shared<DesktopReminderCat*>(this)) {
    std::weak_ptr<DesktopReminderCat*> weak = self_;
    // The capture takes the earlier callback out before the assignment overwrites it.
    controller_.onVisibilityChanged = [earlier = std::move(controller_.onVisibilityChanged), weak](bool visible) {
        if (earlier) earlier(visible);
        // Once this object is gone the lock fails and only the earlier callback still runs.
        if (const auto self = weak.lock(); self && (*self)->onVisibilityChanged) (*self)->onVisibilityChanged(visible);
    };
}

bool DesktopReminderCat::isHidden() const { return controller_.isHidden(); }

bool DesktopReminderCat::Sight::hides(const CatController& controller) const {
    if (controller.isHidden()) return true;
    const auto answers = [](const std::function<bool()>& question) { return question && question(); };
    if (answers(onlyActiveSpace) && !answers(isOnActiveDesktop)) return true;
    // An unset hasBubbles therefore hides the cat, whereas an unset onlyActiveSpace merely skips
    // the desktop test above.
    return !answers(hasBubbles);
}

bool DesktopReminderCat::isOutOfView() const { return sight_.hides(controller_); }

void DesktopReminderCat::queueCue(Cue cue, std::function<void()> onStarted) {
    const CatInterrupt interrupt = cue.actOut ? CatInterrupt(CatInterrupts::ReminderCue{*cue.actOut})
                                              : CatInterrupt(CatInterrupts::ReminderWaiting{});
    controller_.queueCue(interrupt, std::move(onStarted));
}

void DesktopReminderCat::dropPendingCue() { controller_.dropPendingCue(); }

}  // namespace whiskerly
