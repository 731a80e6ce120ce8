/*
 * Picks a bubble's phase times by motion level; the values follow the struct's field order.
 */
#include "Bubbles/BubbleTimeline.h"

namespace whiskerly {

BubbleTimeline BubbleTimeline::make(const BubbleTheme& theme, MotionLevel level) {
    if (level == MotionLevel::reduced) return {false, reducedFade, std::nullopt, 0, reducedFade, reducedFade};
    const BubbleClip& dismiss = theme.dismiss;
    // 12 frames at 24 fps leave in 0.5 + 0.15 = 0.65 seconds.
    const double leave = dismiss.fps > 0 ? double(dismiss.frames.size()) / dismiss.fps + contentFade : contentFade;
    return {true, growDuration, growTailStart, growDuration, contentFade, leave};
}

}  // namespace whiskerly
