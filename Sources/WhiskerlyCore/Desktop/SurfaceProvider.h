#pragma once

#include "Desktop/DockGeometry.h"
#include "Desktop/ScreenRect.h"
#include "Desktop/Surface.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// The lookups a provider reads afresh on every call; each answers none for a screen id that
// names no connected screen (or no Dock reading).
using ScreenRectLookup = std::function<std::optional<ScreenRect>(const QString& screenID)>;
using DockGeometryLookup = std::function<std::optional<DockGeometry>(const QString& screenID)>;

// The surfaces of one screen, in a fixed order. Empty: the screen is not connected or nothing
// can be stood on. Main thread; nothing is cached.
class SurfaceProvider {
public:
    virtual ~SurfaceProvider() = default;
    virtual std::vector<Surface> currentSurfaces(const QString& screenID) const = 0;
};

}  // namespace whiskerly
