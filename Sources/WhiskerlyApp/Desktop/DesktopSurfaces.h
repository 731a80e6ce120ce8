#pragma once

#include "Desktop/SurfaceProvider.h"

#include <memory>

namespace whiskerly {

class AccessibilityDockGeometryReader;
class ScreenGeometry;

// The surfaces the desktop cat stands on: each screen's floor beside the bottom panel, and the
// panel's top, read afresh from the screens and the Dock reader on every call. Both must
// outlive the provider.
namespace DesktopSurfaces {

inline constexpr double floorOffset = 0;
inline constexpr double sideMargin = 8;
inline constexpr double dockGap = 8;

std::shared_ptr<const SurfaceProvider> make(const ScreenGeometry& screens, AccessibilityDockGeometryReader& docks);

}  // namespace DesktopSurfaces
}  // namespace whiskerly
