#pragma once

#include "Platform/Geometry.h"
#include "Platform/CoordinatorTimer.h"

#include <functional>
#include <memory>

namespace whiskerly {

class MoverPanel;
class PanelPlacement;

// The user's drag of the cat: the cat's centre follows the pointer but never leaves the
// screens, and on the mouse-up (or when the watchdog finds the button up without one) the cat
// glides down onto the nearest surface.
class PanelDrag {
public:
    static constexpr double watchdogInterval = 0.25;
    static constexpr double glideSeconds = 0.25;

    PanelDrag(MoverPanel& panel, PanelPlacement& placement) : panel_(panel), placement_(placement) {}

    void catSceneDragDidChange(double deltaX, double deltaY);
    void catSceneDragDidEnd();

    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;

private:
    void startDragWatchdog();
    void settleAfterDrag();
    void moveAfterDrop(Point origin);

    MoverPanel& panel_;
    PanelPlacement& placement_;
    std::unique_ptr<CoordinatorTimer> retiredWatchdog_;
};

// Brings the cat back onto a floor when it ends up on no screen at all (its screen was
// unplugged, say). Never while it is hidden, dragged or moving.
class OffScreenRescue {
public:
    static constexpr double interval = 3;

    OffScreenRescue(MoverPanel& panel, PanelPlacement& placement) : panel_(panel), placement_(placement) {}

    // Once; the timer runs for the panel's life.
    void start();
    // One look: puts the cat back when its centre lies on no screen.
    void check();

private:
    MoverPanel& panel_;
    PanelPlacement& placement_;
};

}  // namespace whiskerly
