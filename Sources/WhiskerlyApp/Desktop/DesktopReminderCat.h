#pragma once

#include "Reminders/ReminderCat.h"

#include <functional>
#include <memory>

namespace whiskerly {

class CatController;

// The desktop cat as the reminder coordinator sees it, over the cat controller. Main thread only.
class DesktopReminderCat final : public ReminderCat {
public:
    // Unset answers count as false.
    struct Sight {
        // The cat is shown on the active desktop only.
        std::function<bool()> onlyActiveSpace;
        // The cat's window is on the desktop being looked at.
        std::function<bool()> isOnActiveDesktop;
        // Reminder bubbles can be shown over the cat; without them reminders go out as notifications.
        std::function<bool()> hasBubbles;

        // Hidden, on another desktop while shown on the active one only, or with no bubbles to speak in.
        bool hides(const CatController& controller) const;
    };

    // Chains the controller's visibility callback: the one already there is called first, so
    // install it before, and chain later owners the same way. The controller must outlive this.
    DesktopReminderCat(CatController& controller, Sight sight);

    bool isHidden() const override;
    bool isOutOfView() const override;
    void queueCue(Cue cue, std::function<void()> onStarted) override;
    void dropPendingCue() override;

private:
    CatController& controller_;
    Sight sight_;
    // Held weakly by the chained callback, which may outlive this object.
    std::shared_ptr<DesktopReminderCat*> self_;
};

}  // namespace whiskerly
