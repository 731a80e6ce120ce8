#pragma once

#include "Desktop/CatPanel.h"
#include "Desktop/Surface.h"
#include "Desktop/ScreenRect.h"
#include "Desktop/SurfacePlacement.h"
#include "Platform/Geometry.h"
#include "Platform/ScreenGeometry.h"

#include <optional>
#include <vector>

namespace whiskerly {

class MoverPanel;

// Stands the cat's panel on a surface: at launch, when the chosen display changes and after
// movements; and answers where the cat is (its screen's frame, on the Dock or not, the surfaces
// around it for stepping aside, whether a "Hop down" makes sense). Placements are instant.
class PanelPlacement {
public:
    // Within this many points of a surface position the cat counts as standing there.
    static constexpr double tolerance = 0.5;
    // How far in from the left edge the cat arrives on a new screen.
    static constexpr double arrivalInset = 40;

    explicit PanelPlacement(MoverPanel& panel) : panel_(panel) {}

    // The given screen, else the first one; nothing without screens.
    void placeAtStart(const std::optional<ScreenInfo>& screen);
    void placeOnBottomFloor(const ScreenInfo& screen);
    // Moves the cat only when it is more than half a point off the nearest surface position.
    void revalidatePlacement(const ScreenInfo& screen);
    // The surfaces a placement check may put the cat on: without perching no Dock top, unless
    // the cat already stands on it.
    std::vector<Surface> settleSurfaces(std::vector<Surface> surfaces) const;
    // Where a cat with no floor under it stands: on a Dock top it fits on (a taskbar as wide as
    // the screen leaves no floor), the centre as near the wanted x as it can be.
    std::optional<SurfacePlacement> dockFallback(const std::vector<Surface>& surfaces, double wantedX) const;

    std::optional<Rect> currentScreenFrame() const;
    bool isOnDock(Point point) const;
    std::optional<CatPanel::OutOfTheWaySurfaces> surfacesForOutOfTheWay() const;
    // On the Dock, or on another screen than `to`; and `to` has a floor the cat fits on.
    bool canHopDown(const ScreenInfo& to) const;

    // The platform's screens as rectangles of their full frames, in its order.
    std::vector<ScreenRect> screenRects() const;

private:
    void stand(const SurfacePlacement& placement);

    MoverPanel& panel_;
};

}  // namespace whiskerly
