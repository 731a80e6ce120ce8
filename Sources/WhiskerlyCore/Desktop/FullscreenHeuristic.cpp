/*
 * Scans one process's windows for signs that together they fill a screen.
 */
#include "Desktop/FullscreenHeuristic.h"

namespace whiskerly::FullscreenHeuristic {

bool isFullscreen(std::int32_t frontmostPID, const std::vector<WindowInfo>& windows, const ScreenRect& screen,
                  double tolerance, double topInset) {
    bool covering = false, reachesTop = false;
    for (const auto& window : windows) {
        const ScreenRect& b = window.bounds;
        if (window.ownerPID != frontmostPID || window.layer != 0) continue;
        // Strict comparisons, so a window that merely touches the screen's edge from a
        // neighbouring display does not count.
        const bool overlaps = screen.minX < b.maxX && b.minX < screen.maxX && screen.minY < b.maxY && b.minY < screen.maxY;
        if (!overlaps) continue;
        // For a screen 1440 by 900 at the origin and a tolerance of 2, a window from x 1 to 1439
        // with its bottom at 898 covers it.
        covering = covering || (b.minX <= screen.minX + tolerance && b.maxX >= screen.maxX - tolerance &&
                                b.maxY >= screen.maxY - tolerance);
        reachesTop = reachesTop || b.minY <= screen.minY + topInset;
    }
    return covering && reachesTop;
}

}  // namespace whiskerly::FullscreenHeuristic
