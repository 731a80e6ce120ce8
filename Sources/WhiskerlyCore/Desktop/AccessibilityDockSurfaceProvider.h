#pragma once

#include "Desktop/SurfaceProvider.h"

namespace whiskerly {

// The top of a showing bottom Dock, the only surface a Dock gives.
class AccessibilityDockSurfaceProvider final : public SurfaceProvider {
public:
    using DockGeometry = whiskerly::DockGeometry;

    AccessibilityDockSurfaceProvider(double sideMargin, DockGeometryLookup dockGeometry, ScreenRectLookup screenRect);

    // One ".dockTop" surface, or none. No minimum length: a Dock narrower than both margins
    // gives an inverted line that no cat fits on.
    std::vector<Surface> currentSurfaces(const QString& screenID) const override;

    double sideMargin;
    DockGeometryLookup dockGeometry;
    ScreenRectLookup screenRect;
};

}  // namespace whiskerly
