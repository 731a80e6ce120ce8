#pragma once

#include <QRect>
#include <optional>
#include <vector>

namespace whiskerly {

// One dock-type window (a bottom panel, a taskbar) as the window system lists it, in root pixels.
struct DockWindowReading {
    QRect geometry;
    // The strip its strut reserves along the root window's bottom edge, when it reserves one.
    std::optional<QRect> bottomStrut;
    bool operator==(const DockWindowReading&) const = default;
};

// The desktop's dock windows, read afresh on every call. Main thread only.
class DockWindowSource {
public:
    virtual ~DockWindowSource() = default;
    // The dock windows in the window manager's order; a window whose properties cannot be read
    // is left out. None when the window list itself cannot be read (no display, no manager).
    virtual std::optional<std::vector<DockWindowReading>> dockWindows() = 0;
};

}  // namespace whiskerly
