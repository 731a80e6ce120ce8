#pragma once

#include "Desktop/DockRide.h"
#include "Platform/ScreenGeometry.h"

#include <functional>
#include <optional>

namespace whiskerly {

class MoverPanel;

// Keeps the cat with the Dock: short glides after a Dock that moved, resized, came up under the
// cat or went away; the drop to the floor; and the walk to the Dock's end that has a floor
// below, which ends in a jump down.
class PanelDockRide {
public:
    static constexpr double rideSeconds = 0.15;

    explicit PanelDockRide(MoverPanel& panel) : panel_(panel) {}

    // None during a drag or a ride, off every screen, or when the cat stands where it should.
    std::optional<DockRideTarget> dockRideTarget() const;
    void ride(const DockRideTarget& target);
    // Without a floor the cat stays put, its walk cycle settled, and `completion` never runs.
    void dropToFloor(double duration, std::function<void()> completion);
    // The seconds of a walk at `pace` from the cat's place to the Dock's end with a floor below,
    // and the heading and pace of that walk set; none unless the cat stands on the Dock of
    // `screen` and is not dragged.
    std::optional<double> planWalkOffDock(const ScreenInfo& screen, double pace);
    bool isIdleOnDockWithPerchingOff() const;

private:
    MoverPanel& panel_;
};

}  // namespace whiskerly
