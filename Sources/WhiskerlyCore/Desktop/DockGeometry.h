#pragma once

#include "Desktop/ScreenRect.h"

#include <optional>

namespace whiskerly {

// The Dock's frame. The providers take it local to one screen: x from the screen's left edge,
// y from the screen's top edge down to the Dock's top edge (top-left style), and its size.
struct DockGeometry {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // This value read as a global top-left frame, made local to the screen (bottom-left space)
    // when the Dock belongs to it: its centre lies in [minX, maxX) and its top edge within
    // [minY - 2, maxY]. None when it belongs to another screen.
    std::optional<DockGeometry> onScreen(const ScreenRect& screen, double primaryHeight) const;

    bool operator==(const DockGeometry&) const = default;
};

}  // namespace whiskerly
