/*
 * Makes a global top-left Dock frame local to one screen, or rejects it.
 */
#include "Desktop/DockGeometry.h"

namespace whiskerly {

std::optional<DockGeometry> DockGeometry::onScreen(const ScreenRect& screen, double primaryHeight) const {
    // With a primary height of 900, a y of 830 becomes a top edge at 70.
    const double top = primaryHeight - y;
    const double centre = x + width / 2;
    const bool across = screen.minX <= centre && centre < screen.maxX;
    const bool upright = screen.minY - 2 <= top && top <= screen.maxY;
    if (!across || !upright) return std::nullopt;
    return DockGeometry{x - screen.minX, screen.maxY - top, width, height};
}

}  // namespace whiskerly
