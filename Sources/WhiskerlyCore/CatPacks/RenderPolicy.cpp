/*
 * Two small stateless decisions: whether to draw at all, and which whole frame rate to run. The
 * motion overload builds on the plain one, so both share the same rounding.
 */
#include "CatPacks/RenderPolicy.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::RenderPolicy {

bool shouldRender(bool isHidden, bool screenLocked) { return !isHidden && !screenLocked; }

bool shouldRender(bool isHidden, bool screenLocked, bool frozen) { return !isHidden && !screenLocked && !frozen; }

int framesPerSecond(double clipFPS) {
    if (!std::isfinite(clipFPS)) return maxFramesPerSecond;
    if (clipFPS > 0 && clipFPS != std::floor(clipFPS)) {
        // Limits the search to multiples of at most 12 a second: 2.5 may try up to 4 and stops at
        // 2, giving 5, while 7.5 may try none and is rounded up to 8.
        const double n = std::floor(12.0 / clipFPS);
        for (double i = 2; i <= n; ++i) {
            const double multiple = clipFPS * i;
            // A tiny rate would otherwise round to a rate of 0.
            if (std::abs(multiple - std::round(multiple)) < 0.02)
                return std::clamp(int(std::round(multiple)), 1, maxFramesPerSecond);
        }
    }
    // The inner clamp runs first because converting a double beyond the range of int is undefined;
    // 0 and negative rates end as 1.
    return std::clamp(int(std::ceil(std::clamp(clipFPS, -1.0, 1000.0))), 1, maxFramesPerSecond);
}

int framesPerSecond(double clipFPS, bool motionActive) {
    const int fps = framesPerSecond(clipFPS);
    return motionActive ? std::clamp(fps, motionFramesPerSecond, maxFramesPerSecond) : fps;
}

}  // namespace whiskerly::RenderPolicy
