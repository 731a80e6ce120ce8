#pragma once

#include "Desktop/Surface.h"
#include "Desktop/WalkPlanner.h"

#include <optional>
#include <vector>

namespace whiskerly {

class MoverPanel;
class PanelDockRide;
class PanelPlacement;
class RandomSource;

// The cat's walks along the surface it stands on: cut into legs at the surface's ends, where it
// turns at a wall or asks whether to jump at the Dock's edge, at most six legs; at the look's
// stride-matched speed with ramps at both ends of every leg, so that the feet do not slide.
// Pace and, without a stride, speed are drawn from the injected source.
class PanelWalker {
public:
    static constexpr int maxLegs = 6;
    static constexpr double dockGoneDropSeconds = 0.4;

    PanelWalker(MoverPanel& panel, PanelPlacement& placement, PanelDockRide& dockRide, RandomSource& random)
        : panel_(panel), placement_(placement), dockRide_(dockRide), random_(random) {}

    void walk(double duration);
    // Briskly to a centre x on the current surface; no edge is handled.
    void walkTo(double centerX, double duration, double pace);
    // None for a point under a point away or off every screen; never under 0.6 s.
    std::optional<double> walkDuration(double toCenterX, double pace) const;

    // The distance of a walk: ramped at the peak speed, else at a random speed without ramps.
    double walkDistance(std::optional<double> peakSpeed, double duration);

private:
    struct Plan {
        double remaining = 0;
        double planned = 0;
        double totalDuration = 0;
        bool stridePaced = false;
        int legsLeft = 0;
    };

    void walkLeg(const Surface& on, const std::vector<Surface>& surfaces, Plan plan);
    void legEnded(const Surface& on, const WalkLeg& leg, Plan plan);
    void resumeWalk(Plan plan);
    double draw(double lo, double hi);

    MoverPanel& panel_;
    PanelPlacement& placement_;
    PanelDockRide& dockRide_;
    RandomSource& random_;
};

}  // namespace whiskerly
