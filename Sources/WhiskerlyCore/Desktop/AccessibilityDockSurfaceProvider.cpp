/*
 * Turns a showing Dock's geometry into one surface line along its top edge, and gives nothing when
 * a lookup is missing or finds nothing.
 */
#include "Desktop/AccessibilityDockSurfaceProvider.h"

#include "Desktop/DockState.h"

#include <utility>

namespace whiskerly {

AccessibilityDockSurfaceProvider::AccessibilityDockSurfaceProvider(double sideMargin, DockGeometryLookup dockGeometry,
                                                                   ScreenRectLookup screenRect)
    : sideMargin(sideMargin), dockGeometry(std::move(dockGeometry)), screenRect(std::move(screenRect)) {}

std::vector<Surface> AccessibilityDockSurfaceProvider::currentSurfaces(const QString& screenID) const {
    const auto dock = dockGeometry ? dockGeometry(screenID) : std::nullopt;
    if (!dock) return {};
    const auto frame = screenRect ? screenRect(screenID) : std::nullopt;
    if (!frame) return {};
    if (DockStates::of(dock, frame->height()) != DockState::showing) return {};
    // Dock x counts from the frame's left edge and y down from its top. With minX 1000, maxY 900,
    // margin 10 and a Dock at x 300, y 830, width 600, the line runs from 1310 to 1890 at 70.
    return {Surface{screenID + QStringLiteral(".dockTop"), screenID, SurfaceKind::dockTop,
                    frame->minX + dock->x + sideMargin, frame->minX + dock->x + dock->width - sideMargin,
                    frame->maxY - dock->y, 0.8}};
}

}  // namespace whiskerly
