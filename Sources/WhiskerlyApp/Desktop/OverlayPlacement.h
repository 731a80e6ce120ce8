#pragma once

#include "Platform/Geometry.h"

#include <QString>
#include <optional>

namespace whiskerly {

struct ScreenInfo;

// What the display manager needs of the cat's panel.
class OverlayPlacement {
public:
    virtual ~OverlayPlacement() = default;
    // The panel's frame in points.
    virtual Rect panelFrame() const = 0;
    // The screen the cat was last placed on, if any.
    virtual std::optional<QString> lastPlacedScreenID() const = 0;
    // Puts the cat on the screen's floor at once.
    virtual void placeOnBottomFloor(const ScreenInfo& screen) = 0;
    // Stands the cat on a surface of that screen again when it is off by more than half a point.
    virtual void revalidatePlacement(const ScreenInfo& screen) = 0;
};

}  // namespace whiskerly
