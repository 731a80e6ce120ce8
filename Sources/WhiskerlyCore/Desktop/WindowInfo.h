#pragma once

#include "Desktop/ScreenRect.h"

#include <cstdint>

namespace whiskerly {

// One window of the window list.
struct WindowInfo {
    std::int32_t ownerPID = 0;
    int layer = 0;      // 0 is the normal application layer
    ScreenRect bounds;  // top-left space: minY is the window's top edge, maxY its bottom edge
    bool operator==(const WindowInfo&) const = default;
};

}  // namespace whiskerly
