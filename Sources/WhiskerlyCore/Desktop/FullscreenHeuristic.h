#pragma once

#include "Desktop/WindowInfo.h"

#include <vector>

namespace whiskerly {

// Whether the frontmost application fills a screen, judged from its windows alone.
namespace FullscreenHeuristic {

// All rectangles in top-left space. Among the process's layer-0 windows that overlap the
// screen, one must span its width and reach its bottom edge (within `tolerance`) and one must
// begin within `topInset` of its top; they need not be the same window.
bool isFullscreen(std::int32_t frontmostPID, const std::vector<WindowInfo>& windows, const ScreenRect& screen,
                  double tolerance, double topInset);

}  // namespace FullscreenHeuristic
}  // namespace whiskerly
