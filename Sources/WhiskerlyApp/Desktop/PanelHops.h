#pragma once

#include "Desktop/Surface.h"
#include "Desktop/SurfaceKind.h"
#include "Platform/CoordinatorTimer.h"

#include <memory>

namespace whiskerly {

class MoverPanel;

// The cat's leaps: the autonomous jump the hop planner aims, the jump between floor and Dock,
// the arced hop along its surface, and the vanishing hop (out with the exit effect, in with the
// entrance effect at the target, or a fade with reduced motion).
class PanelHops {
public:
    static constexpr double arcPerBox = 0.3;
    // The vanishing hop's guard and its silenced puff last this long.
    static constexpr double vanishingHopSeconds = 2.5;
    static constexpr double fadeOutSeconds = 0.2;
    static constexpr double fadeInSeconds = 0.25;

    explicit PanelHops(MoverPanel& panel) : panel_(panel) {}

    // Without a plan the running movement is cancelled and the cat stays.
    void jump(double duration);
    void changeSurfaceJump(double duration);
    void hopAlong(double toCenterX, double duration);
    // Ignored off every screen, during a drag, a ride or another vanishing hop, and without a
    // landing surface.
    void hop(double toCenterX, SurfaceKind onto);

private:
    void hopTo(double centerX, double heading, const Surface& surface, double duration);
    void faceTowardJump(double x);
    void leap(Point to, double duration, bool revalidate);

    MoverPanel& panel_;
    std::unique_ptr<CoordinatorTimer> restore_;
};

}  // namespace whiskerly
