/*
 * Builds one composite provider from a floor provider and a Dock provider. Both get the same
 * lookup functions, which turn a screen id into rectangles or Dock geometry only when called.
 * Nothing is measured while building, so later screen changes need no rebuild.
 */
#include "Desktop/DesktopSurfaces.h"

#include "Desktop/AccessibilityDockSurfaceProvider.h"
#include "Desktop/BottomFloorSurfaceProvider.h"
#include "Desktop/CompositeSurfaceProvider.h"
#include "Platform/AccessibilityDockGeometryReader.h"
#include "Platform/ScreenGeometry.h"

namespace whiskerly::DesktopSurfaces {

namespace {

ScreenRect desktopSurfaceRect(const Rect& r) { return {r.minX(), r.minY(), r.maxX(), r.maxY()}; }

}  // namespace

std::shared_ptr<const SurfaceProvider> make(const ScreenGeometry& screens, AccessibilityDockGeometryReader& docks) {
    // The lookups hold references and are copied into the providers, hence the lifetime rule for
    // both arguments. An id with no screen gives nothing rather than an empty rectangle.
    const ScreenRectLookup frame = [&screens](const QString& id) -> std::optional<ScreenRect> {
        if (const auto s = screens.screen(id)) return desktopSurfaceRect(s->frame);
        return std::nullopt;
    };
    const ScreenRectLookup visible = [&screens](const QString& id) -> std::optional<ScreenRect> {
        if (const auto s = screens.screen(id)) return desktopSurfaceRect(s->visibleFrame);
        return std::nullopt;
    };
    const DockGeometryLookup dock = [&docks](const QString& id) { return docks.currentDockGeometry(id); };
    return std::make_shared<CompositeSurfaceProvider>(std::vector<std::shared_ptr<const SurfaceProvider>>{
        std::make_shared<BottomFloorSurfaceProvider>(floorOffset, sideMargin, dockGap, frame, visible, dock),
        std::make_shared<AccessibilityDockSurfaceProvider>(sideMargin, dock, frame),
    });
}

}  // namespace whiskerly::DesktopSurfaces
