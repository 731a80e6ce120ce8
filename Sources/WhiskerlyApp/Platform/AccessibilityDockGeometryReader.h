#pragma once

#include "Desktop/DockGeometry.h"
#include "Desktop/DockReadingHold.h"
#include "Platform/Clock.h"
#include "Platform/DockWindowSource.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

class ScreenGeometry;
struct ScreenInfo;

// The Dock of each screen for the surface providers: the bottom panel that stands on that
// screen's bottom edge. A screen's Dock is the widest dock window, wider than tall, whose
// horizontal centre lies on the screen and whose bottom lies within 2 points of the screen's
// bottom; its frame is the strip its strut reserves, else its own frame. Without such a window
// it is the strip along the bottom that the screen's visible frame leaves out, else there is none.
//
// Both providers ask on every surface query, so every answer is kept for 0.1 s per screen, and
// one reading of the dock windows serves every screen for 0.1 s. A screen whose Dock vanishes
// keeps the last one found for up to a second, so a panel that restarts does not drop the cat.
//
// Main thread only. Run it on a SteadyClock: ages are measured on the clock handed in.
class AccessibilityDockGeometryReader {
public:
    static constexpr double memoLifetime = 0.1;
    static constexpr double bottomTolerance = 2;

    // All three must outlive the reader.
    AccessibilityDockGeometryReader(const Clock& clock, const ScreenGeometry& screens, DockWindowSource& source);

    // The Dock's frame local to the screen (x from its left edge, y from its top edge down to the
    // Dock's top), or none: no Dock on it, or no connected screen has that id.
    std::optional<DockGeometry> currentDockGeometry(const QString& screenID);

private:
    struct Answer {
        double time = 0;
        std::optional<DockGeometry> geometry;
    };
    struct WindowsReading {
        double time = 0;
        std::optional<std::vector<DockWindowReading>> windows;
    };

    std::optional<DockGeometry> answer(const QString& screenID, double now);
    // In global top-left points, like the raw reading of the Dock's own frame.
    std::optional<DockGeometry> fromWindows(const ScreenInfo& screen, double primaryHeight) const;
    static std::optional<DockGeometry> fromVisibleFrame(const ScreenInfo& screen, double primaryHeight);

    const Clock& clock_;
    const ScreenGeometry& screens_;
    DockWindowSource& source_;
    std::map<QString, Answer> memo_;
    std::optional<WindowsReading> windows_;
    std::map<QString, DockReadingHold> holds_;
};

}  // namespace whiskerly
