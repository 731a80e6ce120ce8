#pragma once

#include "Desktop/SurfaceProvider.h"

namespace whiskerly {

// The floor of a screen: beside a showing bottom Dock it is split into the pieces left and
// right of it; under a hidden Dock it spans the full frame; otherwise the visible frame.
class BottomFloorSurfaceProvider final : public SurfaceProvider {
public:
    // An empty `visibleRect` reads `screenRect` in its place.
    BottomFloorSurfaceProvider(double floorOffset, double sideMargin, double dockGap, ScreenRectLookup screenRect,
                               ScreenRectLookup visibleRect, DockGeometryLookup dockGeometry);

    // Floor pieces left first; at most two, none for an unknown screen.
    std::vector<Surface> currentSurfaces(const QString& screenID) const override;

    double floorOffset;
    double sideMargin;
    double dockGap;
    ScreenRectLookup screenRect;
    ScreenRectLookup visibleRect;  // empty: `screenRect` is read in its place
    DockGeometryLookup dockGeometry;
};

}  // namespace whiskerly
